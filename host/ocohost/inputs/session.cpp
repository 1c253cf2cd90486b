#include "host/ocohost/inputs/session.h"

#include <stdio.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "host/kit/host_objects.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/inputs/toml_checked.h"
#include "sdk/quote_record.h"

namespace ocohost {

std::string Echo(std::string_view str) {
  const size_t kMaxChars = 40;
  std::string out;
  size_t nChars = 0;
  for (size_t i = 0; i < str.size(); ++nChars) {
    if (nChars == kMaxChars) return out + "...";
    const unsigned char c = static_cast<unsigned char>(str[i]);
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
    bool bValid = n > 0 && i + n <= str.size() && (n == 1 ? c >= 0x20 && c != 0x7F : c >= 0xC2);
    for (size_t k = 1; bValid && k < n; ++k) {
      bValid = (static_cast<unsigned char>(str[i + k]) & 0xC0) == 0x80;
    }
    if (bValid) {
      out.append(str, i, n);
      i += n;
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++i;
    }
  }
  return out;
}

namespace {

struct Fail {
  InputError error;
};

// A word of the session and the code it stands for.
struct Word {
  const char* pszWord;
  int nCode;
};

const Word kTypes[] = {
    {"stock", 0}, {"future", 1}, {"option", 2}, {"option_spread", 3}, {"two_leg", 6}};
const Word kSides[] = {{"B", 'B'}, {"S", 'S'}};
const Word kLegSides[] = {{"B", 'B'}, {"S", 'S'}, {"N", 'N'}};
const Word kTradeKinds[] = {{"cash", 0}, {"margin", 1}, {"short", 2}, {"day_trade", 9}};
const Word kPriceTypes[] = {{"limit", 0},  {"limit_up", 1}, {"limit_down", 2},   {"flat", 3},
                            {"market", 4}, {"ioc", 5},      {"range_market", 24}};
const Word kPositions[] = {{"open", 0}, {"close", 1}, {"auto", 2}, {"day_trade", 3}, {"none", 5}};
const Word kTimesInForce[] = {{"ROD", 'R'}, {"IOC", 'I'}, {"FOK", 'F'}, {"none", ' '}};

template <size_t N>
std::string WordList(const Word (&words)[N]) {
  std::string str;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) str += i + 1 == N ? " or " : ", ";
    str += std::string("\"") + words[i].pszWord + "\"";
  }
  return str;
}

int LineOf(const toml::node* pNode) {
  return pNode == nullptr ? 0 : static_cast<int>(pNode->source().begin.line);
}

bool IsPriceText(const std::string& str) {
  size_t i = 0;
  if (i < str.size() && str[i] == '-') ++i;
  int nDigits = 0;
  int nPoints = 0;
  for (; i < str.size(); ++i) {
    if (str[i] >= '0' && str[i] <= '9') {
      ++nDigits;
    } else if (str[i] == '.' && nPoints == 0) {
      ++nPoints;
    } else {
      return false;
    }
  }
  return nDigits > 0;
}

std::string Trim(const std::string& str) {
  const size_t a = str.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  const size_t b = str.find_last_not_of(" \t");
  return str.substr(a, b - a + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Reads one table, remembering which keys it used so that the rest can be reported as unknown.
class TableReader {
 public:
  TableReader(const std::string& strFile, const toml::table& table, std::string strPath)
      : m_strFile(strFile), m_table(table), m_strPath(std::move(strPath)) {}

  [[noreturn]] void Throw(const toml::node* pNode, const std::string& strKey,
                          const std::string& strMessage) const {
    Fail fail;
    fail.error.strFile = m_strFile;
    fail.error.nLine = pNode != nullptr                   ? LineOf(pNode)
                       : LineOf(&m_table) == 0 && m_pBase ? LineOf(m_pBase)
                                                          : LineOf(&m_table);
    fail.error.strField = Field(strKey);
    fail.error.strMessage = strMessage;
    throw fail;
  }

  std::string Field(const std::string& strKey) const {
    if (strKey.empty()) return m_strPath;
    const std::string& strPath =
        m_pBase != nullptr && !m_table.contains(strKey) && m_pBase->contains(strKey) ? m_strBasePath
                                                                                     : m_strPath;
    return strPath.empty() ? Echo(strKey) : strPath + "." + Echo(strKey);
  }

  // A table whose keys stand in for those this one leaves out: the session's [order] under a
  // condition's own.
  void SetBase(const toml::table* pBase, std::string strBasePath) {
    m_pBase = pBase;
    m_strBasePath = std::move(strBasePath);
  }

  // The key's node, here or in the base, without taking it as used.
  const toml::node* Find(const std::string& strKey) const {
    const toml::node* p = m_table.get(strKey);
    return p == nullptr && m_pBase != nullptr ? m_pBase->get(strKey) : p;
  }

  const toml::node* Get(const std::string& strKey) {
    m_used.insert(strKey);
    return Find(strKey);
  }

  const toml::node* Need(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) Throw(nullptr, strKey, "missing");
    return p;
  }

  std::optional<std::string> Str(const std::string& strKey, bool bRequired = false) {
    const toml::node* p = bRequired ? Need(strKey) : Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_string()) Throw(p, strKey, "must be a text in quotes");
    return std::string(p->as_string()->get());
  }

  std::optional<long long> Int(const std::string& strKey, long long nMin, long long nMax,
                               bool bRequired = false) {
    const toml::node* p = bRequired ? Need(strKey) : Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_integer()) Throw(p, strKey, "must be a whole number");
    const long long n = p->as_integer()->get();
    if (n < nMin || n > nMax) {
      Throw(p, strKey,
            "must be from " + std::to_string(nMin) + " to " + std::to_string(nMax) + ", not " +
                std::to_string(n));
    }
    return n;
  }

  std::optional<double> Number(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (p->is_integer()) return static_cast<double>(p->as_integer()->get());
    if (!p->is_floating_point()) Throw(p, strKey, "must be a number");
    const double f = p->as_floating_point()->get();
    if (!std::isfinite(f)) Throw(p, strKey, "must be a finite number, not nan or inf");
    return f;
  }

  std::optional<bool> Bool(const std::string& strKey) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (!p->is_boolean()) Throw(p, strKey, "must be true or false");
    return p->as_boolean()->get();
  }

  // A word from the list, or (when bNumbers) a code from nMin to nMax.
  template <size_t N>
  std::optional<int> Code(const std::string& strKey, const Word (&words)[N], bool bNumbers = false,
                          int nMin = 0, int nMax = 0) {
    const toml::node* p = Get(strKey);
    if (p == nullptr) return std::nullopt;
    if (bNumbers && p->is_integer()) {
      const long long n = p->as_integer()->get();
      if (n < nMin || n > nMax) {
        Throw(p, strKey,
              "the plug-in has no word for " + std::to_string(n) + "; use " + WordList(words) +
                  " or a code from " + std::to_string(nMin) + " to " + std::to_string(nMax));
      }
      return static_cast<int>(n);
    }
    if (!p->is_string()) Throw(p, strKey, "must be one of " + WordList(words));
    const std::string str(p->as_string()->get());
    for (const Word& word : words) {
      if (str == word.pszWord) return word.nCode;
    }
    Throw(p, strKey, "the plug-in has no word for \"" + Echo(str) + "\"; use " + WordList(words));
  }

  const toml::table& Table() const { return m_table; }

  // Every key the reader did not ask for is a mistake in the file.
  void Finish() const {
    for (const toml::table* pTable : {&m_table, m_pBase}) {
      if (pTable == nullptr) continue;
      for (const auto& entry : *pTable) {
        const std::string strKey(entry.first.str());
        if (m_used.count(strKey) == 0) Throw(&entry.second, strKey, "unknown field");
      }
    }
  }

 private:
  const toml::table* m_pBase = nullptr;
  std::string m_strBasePath;
  const std::string& m_strFile;
  const toml::table& m_table;
  std::string m_strPath;
  std::set<std::string> m_used;
};

// "HH:MM" as HHMM, or -1.
int ParseClock(const std::string& str) {
  int h = 0, m = 0;
  char c = 0;
  if (str.size() != 5 || sscanf(str.c_str(), "%2d:%2d%c", &h, &m, &c) != 2) return -1;
  if (h < 0 || h > 23 || m < 0 || m > 59) return -1;
  return h * 100 + m;
}

class SessionReader {
 public:
  SessionReader(const std::string& strFile, Session* pSession)
      : m_strFile(strFile), m_session(*pSession) {}

  void Read(const toml::table& root) {
    TableReader top(m_strFile, root, "");
    m_session.strTitle = top.Str("title").value_or("");
    ReadTicks(top, top.Need("ticks"));

    ReadExchanges(top, top.Need("exchanges"));
    if (const toml::node* p = top.Get("ladders")) ReadLadders(top, p);
    ReadSymbols(top, top.Need("symbols"));
    if (const toml::node* p = top.Get("condition")) {
      ReadConditions(top, p);
      if (const toml::node* pRestart = top.Get("restart")) ReadRestarts(top, pRestart);
      if (const toml::node* pMarket = top.Get("market")) ReadMarket(Sub(top, "market", pMarket));
      top.Finish();
      return;
    }
    ReadOrder(Sub(top, "order", top.Need("order")), &m_session.order);
    ReadPanel(Sub(top, "panel", top.Need("panel")), m_session.order, &m_session.panel);
    if (const toml::node* p = top.Get("confirm")) {
      m_session.confirm = ReadConfirm(Sub(top, "confirm", p));
    }
    if (const toml::node* p = top.Get("restart")) ReadRestarts(top, p);
    if (const toml::node* p = top.Get("market")) ReadMarket(Sub(top, "market", p));
    if (!m_session.panel.bSendDirectly && !m_session.confirm) {
      TableReader panel(m_strFile, *root.get("panel")->as_table(), "panel");
      panel.Throw(root.get("panel")->as_table()->get("send_directly"), "send_directly",
                  "a condition that asks first needs a [confirm] table saying how the user "
                  "answers");
    }
    top.Finish();
  }

 private:
  TableReader Sub(TableReader& parent, const std::string& strKey, const toml::node* p) {
    if (!p->is_table()) parent.Throw(p, strKey, "must be a table");
    return TableReader(m_strFile, *p->as_table(), parent.Field(strKey));
  }

  // [[condition]] entries: each its own order, panel and confirmation, every field it leaves out
  // taken from the session's [order], [panel] and [confirm] when those are given.
  void ReadConditions(TableReader& top, const toml::node* p) {
    const toml::array& list = Array(top, "condition", p);
    if (list.empty()) top.Throw(p, "condition", "names no condition");
    auto base = [&](const char* pszKey) -> const toml::table* {
      const toml::node* pBase = top.Get(pszKey);
      if (pBase != nullptr && !pBase->is_table()) top.Throw(pBase, pszKey, "must be a table");
      return pBase != nullptr ? pBase->as_table() : nullptr;
    };
    const toml::table* pOrder = base("order");
    const toml::table* pPanel = base("panel");
    const toml::table* pConfirm = base("confirm");
    const toml::table kEmpty;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string strKey = "condition[" + std::to_string(i + 1) + "]";
      if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
      TableReader table(m_strFile, *list[i].as_table(), strKey);
      SessionCondition condition;
      condition.nLine = LineOf(&list[i]);
      condition.strName = table.Str("name").value_or("");
      if (condition.strName.empty()) condition.strName = "condition " + std::to_string(i + 1);
      auto part = [&](const char* pszKey, const toml::table* pBase) {
        const toml::node* pOwn = table.Get(pszKey);
        if (pOwn != nullptr && !pOwn->is_table()) table.Throw(pOwn, pszKey, "must be a table");
        TableReader reader(m_strFile, pOwn != nullptr ? *pOwn->as_table() : kEmpty,
                           table.Field(pszKey));
        reader.SetBase(pBase, pszKey);
        return reader;
      };
      ReadOrder(part("order", pOrder), &condition.order);
      TableReader panel = part("panel", pPanel);
      ReadPanel(panel, condition.order, &condition.panel);
      if (table.Find("confirm") != nullptr || pConfirm != nullptr) {
        condition.confirm = ReadConfirm(part("confirm", pConfirm));
      }
      if (!condition.panel.bSendDirectly && !condition.confirm) {
        panel.Throw(panel.Find("send_directly"), "send_directly",
                    "a condition that asks first needs a confirm table saying how the user "
                    "answers");
      }
      table.Finish();
      m_session.conditions.push_back(std::move(condition));
    }
    // The first condition stands for the session where one is asked for.
    m_session.order = m_session.conditions.front().order;
    m_session.panel = m_session.conditions.front().panel;
    m_session.confirm = m_session.conditions.front().confirm;
  }

  // One tick file or folder, or a list of them, resolved against the session's folder.
  void ReadTicks(TableReader& top, const toml::node* p) {
    std::vector<const toml::node*> items;
    if (const toml::array* pList = p->as_array()) {
      for (const toml::node& item : *pList) items.push_back(&item);
      if (items.empty()) top.Throw(p, "ticks", "names no file");
    } else {
      items.push_back(p);
    }
    for (const toml::node* pItem : items) {
      if (!pItem->is_string()) {
        top.Throw(pItem, "ticks", "must be a file or folder in quotes, or a list of them");
      }
      const std::string strTicks(pItem->as_string()->get());
      if (strTicks.empty()) top.Throw(pItem, "ticks", "names no file");
      std::filesystem::path path(strTicks);
      if (path.is_relative()) path = std::filesystem::path(m_strFile).parent_path() / path;
      m_session.tickFiles.push_back(path.lexically_normal().string());
    }
    m_session.strTickFile = m_session.tickFiles.front();
  }

  const toml::array& Array(TableReader& parent, const std::string& strKey, const toml::node* p) {
    if (!p->is_array()) parent.Throw(p, strKey, "must be a list");
    return *p->as_array();
  }

  void ReadExchanges(TableReader& top, const toml::node* p) {
    TableReader table = Sub(top, "exchanges", p);
    for (const auto& entry : table.Table()) {
      const std::string strCode(entry.first.str());
      if (strCode.find('.') != std::string::npos || strCode.find('@') != std::string::npos) {
        table.Throw(&entry.second, strCode, "an exchange code holds no \".\" or \"@\"");
      }
      hostkit::KitExchange exchange;
      exchange.strCode = strCode;
      exchange.nCode = static_cast<int>(*table.Int(strCode, -32768, 32767));
      for (const hostkit::KitExchange& other : m_session.exchanges) {
        if (other.nCode == exchange.nCode) {
          table.Throw(
              &entry.second, strCode,
              "number " + std::to_string(exchange.nCode) + " is also " + Echo(other.strCode));
        }
      }
      m_session.exchanges.push_back(exchange);
    }
    if (m_session.exchanges.empty()) top.Throw(p, "exchanges", "names no exchange");
    table.Finish();
  }

  void ReadLadders(TableReader& top, const toml::node* p) {
    TableReader table = Sub(top, "ladders", p);
    // Ladders are numbered as the symbols' 16-bit spread types.
    if (table.Table().size() > 32767) table.Throw(p, "", "at most 32767 ladders");
    short nNumber = 0;
    for (const auto& entry : table.Table()) {
      const std::string strName(entry.first.str());
      TableReader ladder = Sub(table, strName, table.Get(strName));
      hostkit::KitLadder kit;
      kit.nSpreadType = ++nNumber;
      kit.nDecimals = static_cast<short>(*ladder.Int("decimals", 0, 9, true));
      kit.nFixedTick = static_cast<short>(ladder.Int("fixed_tick", 0, 32767).value_or(0));
      const toml::node* pRows = ladder.Get("rows");
      if (pRows != nullptr) {
        const toml::array& rows = Array(ladder, "rows", pRows);
        if (rows.size() > 16) ladder.Throw(pRows, "rows", "a ladder has at most 16 rows");
        for (size_t i = 0; i < rows.size(); ++i) {
          const std::string strRow = "rows[" + std::to_string(i + 1) + "]";
          if (!rows[i].is_table()) ladder.Throw(&rows[i], strRow, "must be { from, to, tick }");
          TableReader row(m_strFile, *rows[i].as_table(), ladder.Field(strRow));
          hostkit::KitLadderRow kitRow;
          kitRow.nLower = static_cast<int>(*row.Int("from", 0, 0x7FFFFFFE, true));
          const std::optional<long long> nTo = row.Int("to", 1, 0x7FFFFFFE);
          kitRow.nUpper = nTo ? static_cast<int>(*nTo) : hostkit::KitLadderRow().nUpper;
          kitRow.nTick = static_cast<short>(*row.Int("tick", 1, 32767, true));
          if (nTo && kitRow.nUpper <= kitRow.nLower) {
            row.Throw(row.Table().get("to"), "to", "must be above from");
          }
          if (!kit.rows.empty()) {
            const hostkit::KitLadderRow& prev = kit.rows.back();
            if (prev.nUpper == hostkit::KitLadderRow().nUpper) {
              row.Throw(nullptr, "", "follows an open row (one without \"to\")");
            }
            if (kitRow.nLower < prev.nUpper) {
              row.Throw(row.Table().get("from"), "from", "overlaps the row before it");
            }
          }
          row.Finish();
          kit.rows.push_back(kitRow);
        }
      }
      if (kit.rows.empty() && kit.nFixedTick == 0) {
        ladder.Throw(pRows, "rows", "a ladder without rows needs a fixed_tick");
      }
      ladder.Finish();
      m_ladderNames[strName] = kit.nSpreadType;
      m_session.ladders.push_back(kit);
    }
    table.Finish();
  }

  void ReadSymbols(TableReader& top, const toml::node* p) {
    const toml::array& list = Array(top, "symbols", p);
    if (list.empty()) top.Throw(p, "symbols", "names no symbol");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string strKey = "symbols[" + std::to_string(i + 1) + "]";
      if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
      TableReader table(m_strFile, *list[i].as_table(), strKey);
      SessionSymbol symbol;
      hostkit::KitSymbol& kit = symbol.kit;
      const toml::node* pID = table.Need("id");
      kit.strID = *table.Str("id");
      const size_t dot = kit.strID.rfind('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == kit.strID.size()) {
        table.Throw(pID, "id", "must be code.exchange, like 2330.TW");
      }
      kit.strCode = table.Str("code").value_or(kit.strID.substr(0, dot));
      kit.strExchange = table.Str("exchange").value_or(kit.strID.substr(dot + 1));
      if (kit.strCode + "." + kit.strExchange != kit.strID) {
        table.Throw(pID, "id", "is not code.exchange of its code and exchange");
      }
      if (kit.strCode.size() > static_cast<size_t>(QUOTE_CODE_LENGTH) ||
          kit.strCode.find_first_of(" \t@") != std::string::npos) {
        table.Throw(pID, "id", "a code has 1 to 21 characters, no blanks and no \"@\"");
      }
      const hostkit::KitExchange* pExchange = nullptr;
      for (const hostkit::KitExchange& exchange : m_session.exchanges) {
        if (exchange.strCode == kit.strExchange) pExchange = &exchange;
      }
      if (pExchange == nullptr) {
        table.Throw(pID, "exchange", "unknown exchange \"" + Echo(kit.strExchange) + "\"");
      }
      symbol.nExchangeCode = pExchange->nCode;
      kit.nExchangeID =
          static_cast<int>(table.Int("exchange_id", 0, 1 << 30).value_or(pExchange->nCode));
      if (m_session.FindSymbol(kit.strID) >= 0) {
        table.Throw(pID, "id", "symbol " + Echo(kit.strID) + " is named twice");
      }
      const toml::node* pName = table.Need("name");
      symbol.strNameUtf8 = *table.Str("name");
      if (!Utf8ToCp950(symbol.strNameUtf8, &kit.strName)) {
        table.Throw(pName, "name", "has a character that code page 950 cannot write");
      }
      kit.nType = static_cast<int>(*table.Int("type", 0, 1 << 30, true));
      kit.nSubType = static_cast<int>(table.Int("sub_type", 0, 1 << 30).value_or(0));
      kit.nDP = static_cast<int>(*table.Int("decimals", 0, 9, true));
      kit.nLotSize = static_cast<long>(table.Int("lot", 1, 1 << 30).value_or(1));
      if (const toml::node* pLadder = table.Get("ladder")) {
        const std::string strLadder = *table.Str("ladder");
        auto it = m_ladderNames.find(strLadder);
        if (it == m_ladderNames.end()) {
          table.Throw(pLadder, "ladder",
                      "no ladder named \"" + Echo(strLadder) + "\" in [ladders]");
        }
        kit.nSpreadType = it->second;
      }
      if (const toml::node* pWindows = table.Get("windows")) {
        const toml::array& windows = Array(table, "windows", pWindows);
        if (windows.size() > 4) table.Throw(pWindows, "windows", "at most four trading windows");
        for (size_t w = 0; w < windows.size(); ++w) {
          const std::string strKeyW = "windows[" + std::to_string(w + 1) + "]";
          const std::string str =
              windows[w].is_string() ? std::string(windows[w].as_string()->get()) : "";
          const size_t dash = str.find('-');
          const int nStart = dash == std::string::npos ? -1 : ParseClock(str.substr(0, dash));
          const int nEnd = dash == std::string::npos ? -1 : ParseClock(str.substr(dash + 1));
          if (nStart < 0 || nEnd < 0) {
            table.Throw(&windows[w], strKeyW, "must be \"HH:MM-HH:MM\", like \"09:00-13:30\"");
          }
          kit.arrWindows[w] = nStart * 10000 + nEnd;
        }
      }
      table.Finish();
      m_session.symbolIndex.emplace(kit.strID, static_cast<int>(m_session.symbols.size()));
      m_session.symbols.push_back(symbol);
    }
  }

  // The id of a session symbol, or an error at the key.
  std::string SymbolID(TableReader& table, const std::string& strKey, bool bRequired) {
    const std::optional<std::string> str = table.Str(strKey, bRequired);
    if (!str) return std::string();
    if (m_session.FindSymbol(*str) < 0) {
      table.Throw(table.Find(strKey), strKey,
                  "unknown symbol \"" + Echo(*str) + "\": not in [[symbols]]");
    }
    return *str;
  }

  std::string Cp950(TableReader& table, const std::string& strKey, const std::string& strUtf8) {
    std::string out;
    if (!Utf8ToCp950(strUtf8, &out)) {
      table.Throw(table.Find(strKey), strKey, "has a character that code page 950 cannot write");
    }
    return out;
  }

  void ReadOrder(TableReader table, hostkit::KitOrderSettings* pOrder) {
    hostkit::KitOrderSettings& order = *pOrder;
    const std::string strProdID = SymbolID(table, "symbol", true);
    const SessionSymbol& symbol = m_session.symbols[m_session.FindSymbol(strProdID)];
    order.m_strProdID = hostkit::ToCString(strProdID);
    order.m_strProdName = hostkit::ToCString(
        table.Str("symbol_name") ? Cp950(table, "symbol_name", *table.Str("symbol_name"))
                                 : symbol.kit.strName);
    const std::string strProdID2 = SymbolID(table, "symbol2", false);
    order.m_strProdID2 = hostkit::ToCString(strProdID2);
    std::string strName2 =
        strProdID2.empty() ? "" : m_session.symbols[m_session.FindSymbol(strProdID2)].kit.strName;
    if (auto str = table.Str("symbol2_name")) strName2 = Cp950(table, "symbol2_name", *str);
    order.m_strProdName2 = hostkit::ToCString(strName2);
    order.m_eType = table.Code("type", kTypes, true, 0, 6).value_or(0);
    order.m_eTT =
        static_cast<int>(table.Int("trade_type", -(1LL << 31), (1LL << 31) - 1).value_or(0));
    if (table.Find("side") == nullptr) table.Throw(nullptr, "side", "missing");
    order.m_eBS = *table.Code("side", kSides);
    order.m_eBS1 = table.Code("side1", kLegSides).value_or('N');
    order.m_eBS2 = table.Code("side2", kLegSides).value_or('N');
    order.m_eOT = table.Code("trade_kind", kTradeKinds, true, 0, 9).value_or(0);
    order.m_ePT = table.Code("price_type", kPriceTypes).value_or(0);
    order.m_eOffset = table.Code("position", kPositions).value_or(5);
    order.m_eCond = table.Code("time_in_force", kTimesInForce).value_or('R');
    const std::optional<double> fPrice = table.Number("price");
    const std::optional<long long> nChase = table.Int("chase_ticks", -100, 100);
    if (fPrice && nChase) {
      table.Throw(table.Find("chase_ticks"), "chase_ticks",
                  "an order has a fixed price or follows the market by ticks, not both");
    }
    order.m_fPrice = fPrice.value_or(0.0);
    order.m_eWPT = nChase ? 1 : 0;
    order.m_nSpread = static_cast<int>(nChase.value_or(0));
    order.m_strAccUI =
        hostkit::ToCString(Cp950(table, "account", table.Str("account").value_or("")));
    order.m_strAccSSID = hostkit::ToCString(table.Str("account_ssid").value_or(""));
    order.m_strTradeID = hostkit::ToCString(table.Str("trade_id").value_or(""));
    order.m_strTradeKEY = hostkit::ToCString(table.Str("trade_key").value_or(""));
    order.m_nVol = static_cast<int>(*table.Int("volume", 1, 1 << 30, true));
    order.m_nVolDivide = static_cast<int>(table.Int("volume_per_order", 0, 1 << 30).value_or(0));
    order.m_nInterval = static_cast<int>(table.Int("interval", 0, 86400).value_or(0));
    order.SetOrderText(Cp950(table, "text", table.Str("text").value_or("")));
    table.Finish();
  }

  void ReadPanel(TableReader table, const hostkit::KitOrderSettings& order, SessionPanel* pPanel) {
    SessionPanel& panel = *pPanel;
    panel.nDPI = static_cast<int>(table.Int("dpi", 48, 480).value_or(96));
    const std::string strID = hostkit::Bytes(order.m_strProdID);
    const size_t dot = strID.rfind('.');
    panel.strTradeFirst = strID.substr(0, dot);
    panel.strTradeSecond = strID.substr(dot + 1);
    if (const toml::node* p = table.Get("trade_symbol")) {
      const toml::array* pTexts = p->as_array();
      if (pTexts == nullptr || pTexts->size() != 2 || !(*pTexts)[0].is_string() ||
          !(*pTexts)[1].is_string()) {
        table.Throw(p, "trade_symbol", "must be its two texts, like [\"2330\", \"TW\"]");
      }
      panel.strTradeFirst = std::string((*pTexts)[0].as_string()->get());
      panel.strTradeSecond = std::string((*pTexts)[1].as_string()->get());
    }
    panel.bOwnTrigger = table.Bool("own_trigger").value_or(false);
    const toml::node* pTyped = table.Get("trigger");
    const toml::node* pSearch = table.Get("trigger_search");
    if (!panel.bOwnTrigger && (pTyped != nullptr || pSearch != nullptr)) {
      table.Throw(pTyped != nullptr ? pTyped : pSearch,
                  pTyped != nullptr ? "trigger" : "trigger_search",
                  "a trigger symbol of its own needs own_trigger = true");
    }
    if (panel.bOwnTrigger) {
      if ((pTyped == nullptr) == (pSearch == nullptr)) {
        table.Throw(pTyped != nullptr ? pTyped : table.Find("own_trigger"),
                    pTyped != nullptr ? "trigger" : "own_trigger",
                    "give the trigger symbol either as typed (trigger) or as the search's "
                    "choice (trigger_search)");
      }
      if (pTyped != nullptr) {
        panel.strTriggerTyped = *table.Str("trigger");
        for (char c : panel.strTriggerTyped) {
          const bool bKey = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                            (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == ' ';
          if (!bKey) {
            table.Throw(pTyped, "trigger",
                        "no key types \"" + Echo(std::string(1, c)) +
                            "\": use letters, digits, \".\", \"-\" "
                            "and blanks");
          }
        }
        if (m_session.SymbolForText(Trim(panel.strTriggerTyped)) < 0) {
          table.Throw(pTyped, "trigger",
                      "unknown symbol \"" + Echo(panel.strTriggerTyped) +
                          "\": no symbol has this id or code");
        }
      } else {
        panel.strTriggerSearch = SymbolID(table, "trigger_search", true);
      }
    }
    panel.strPrice1 = PriceText(table, "price1");
    panel.strPrice2 = PriceText(table, "price2");
    panel.bSendDirectly = table.Bool("send_directly").value_or(true);
    table.Finish();
  }

  std::string PriceText(TableReader& table, const std::string& strKey) {
    const toml::node* p = table.Need(strKey);
    if (!p->is_string()) table.Throw(p, strKey, "write the price as typed, in quotes: \"101.5\"");
    const std::string str(p->as_string()->get());
    if (!IsPriceText(str)) table.Throw(p, strKey, "\"" + Echo(str) + "\" is no number");
    if (str.size() > 9) table.Throw(p, strKey, "the price edit takes at most 9 characters");
    return str;
  }

  SessionConfirm ReadConfirm(TableReader table) {
    SessionConfirm confirm;
    confirm.nLine = LineOf(table.Table().empty() ? table.Find("accept") : &table.Table());
    if (table.Find("accept") == nullptr) table.Throw(nullptr, "accept", "missing");
    confirm.bAccept = *table.Bool("accept");
    confirm.nAfter = static_cast<int>(table.Int("after", 0, 86400).value_or(1));
    table.Finish();
    return confirm;
  }

  void ReadMarket(TableReader table) {
    m_session.market.nLotsPerTick =
        static_cast<int>(table.Int("lots_per_tick", 0, 1 << 30).value_or(0));
    table.Finish();
  }

  void ReadRestarts(TableReader& top, const toml::node* p) {
    const toml::array& list = Array(top, "restart", p);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string strKey = "restart[" + std::to_string(i + 1) + "]";
      if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
      TableReader table(m_strFile, *list[i].as_table(), strKey);
      SessionRestart restart;
      restart.nLine = LineOf(&list[i]);
      const std::optional<long long> nSends = table.Int("after_sends", 1, 1 << 20);
      const toml::node* pAt = table.Get("at");
      if (nSends.has_value() == (pAt != nullptr)) {
        table.Throw(pAt, pAt != nullptr ? "at" : "", "a restart has either after_sends or at");
      }
      restart.nAfterSends = static_cast<int>(nSends.value_or(0));
      if (pAt != nullptr) ReadMoment(table, pAt, &restart);
      table.Finish();
      m_session.restarts.push_back(restart);
    }
  }

  void ReadMoment(TableReader& table, const toml::node* pAt, SessionRestart* pRestart) {
    int y = 0, mo = 0, d = 0, h = -1, mi = -1, s = -1;
    bool bDate = false;
    if (pAt->is_time()) {
      const toml::time t = pAt->as_time()->get();
      h = t.hour, mi = t.minute, s = t.second;
    } else if (pAt->is_date_time()) {
      const toml::date_time dt = pAt->as_date_time()->get();
      if (dt.offset) table.Throw(pAt, "at", "write the session's local time, without an offset");
      bDate = true;
      y = dt.date.year, mo = dt.date.month, d = dt.date.day;
      h = dt.time.hour, mi = dt.time.minute, s = dt.time.second;
    } else if (pAt->is_string()) {
      const std::string str(pAt->as_string()->get());
      char c = 0;
      if (sscanf(str.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &c) == 6) {
        bDate = true;
      } else if (sscanf(str.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &c) != 3) {
        h = -1;
      }
    }
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
        (bDate && (y < 1971 || mo < 1 || mo > 12 || d < 1 || d > 31))) {
      table.Throw(pAt, "at", "must be a time of the session: 09:30:00 or 2024-01-02 09:30:00");
    }
    if (bDate) pRestart->nAtDate = y * 10000 + mo * 100 + d;
    pRestart->nAtTime = h * 10000 + mi * 100 + s;
  }

  const std::string& m_strFile;
  Session& m_session;
  std::map<std::string, short> m_ladderNames;
};

template <size_t N>
const char* WordFor(const Word (&words)[N], int nCode) {
  for (const Word& word : words) {
    if (word.nCode == nCode) return word.pszWord;
  }
  return "";
}

}  // namespace

const char* PriceTypeWord(int nCode) { return WordFor(kPriceTypes, nCode); }
const char* TimeInForceWord(int nCode) { return WordFor(kTimesInForce, nCode); }
namespace {
thread_local const char* t_pszReaderFault = nullptr;
}  // namespace

void TomlViolated(const char* pszWhat, ::toml::source_position position) {
  throw TomlPrecondition{pszWhat, position};
}

void TomlViolated(const char* pszWhat, TomlOutsideParser) {
  if (t_pszReaderFault == nullptr) t_pszReaderFault = pszWhat;
}

void TomlUnreachable(::toml::source_position position) {
  throw TomlPrecondition{"unreachable", position};
}

// Nothing outside the parser is compiled with an unreachable branch that a text can reach.
void TomlUnreachable(TomlOutsideParser) { abort(); }

const char* TomlReaderFault() {
  const char* psz = t_pszReaderFault;
  t_pszReaderFault = nullptr;
  return psz;
}

std::string InputError::Text() const {
  std::string str = strFile;
  if (nLine > 0) str += ":" + std::to_string(nLine);
  str += ": ";
  if (!strField.empty()) str += strField + ": ";
  return str + strMessage;
}

int Session::FindSymbol(const std::string& strID) const {
  if (symbolIndex.size() == symbols.size()) {
    const auto it = symbolIndex.find(strID);
    return it == symbolIndex.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i].kit.strID == strID) return static_cast<int>(i);
  }
  return -1;
}

int Session::SymbolForText(const std::string& strText) const {
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (EqualNoCase(symbols[i].kit.strID, strText) ||
        EqualNoCase(symbols[i].kit.strCode, strText)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int Session::TriggerSymbol() const {
  if (!panel.bOwnTrigger) return FindSymbol(hostkit::Bytes(order.m_strProdID));
  if (!panel.strTriggerSearch.empty()) return FindSymbol(panel.strTriggerSearch);
  return SymbolForText(Trim(panel.strTriggerTyped));
}

bool ParseSession(const std::string& strText, const std::string& strFile, Session* pSession,
                  InputError* pError) {
  *pSession = Session();
  pSession->strFile = strFile;
  TomlReaderFault();
  std::optional<toml::table> root;
  bool bParsed = false;
  pError->nLine = 0;
  try {
    root = toml::parse(std::string_view(strText), std::string_view(strFile));
    bParsed = true;
  } catch (const toml::parse_error& e) {
    *pError = InputError{strFile, static_cast<int>(e.source().begin.line), "",
                         std::string(e.description())};
  } catch (const TomlPrecondition& e) {
    *pError = InputError{strFile, static_cast<int>(e.position.line), "", "cannot be read here"};
    if (e.position.column > 0) {
      pError->strMessage += " (column " + std::to_string(e.position.column) + ")";
    }
  }
  // Whatever the parser made of a text its reader lost its place in is not the file.
  if (TomlReaderFault() != nullptr) {
    *pError = InputError{strFile, bParsed ? 0 : pError->nLine, "",
                         "cannot be read: the TOML reader lost its place in it"};
    return false;
  }
  if (!bParsed) return false;
  try {
    SessionReader(strFile, pSession).Read(*root);
    return true;
  } catch (const Fail& fail) {
    *pError = fail.error;
  }
  return false;
}

bool LoadSession(const std::string& strPath, Session* pSession, InputError* pError) {
  std::error_code error;
  if (std::filesystem::is_directory(strPath, error)) {
    *pError = InputError{strPath, 0, "", "is a directory, not a session file"};
    return false;
  }
  std::ifstream in(strPath, std::ios::binary);
  if (!in) {
    *pError = InputError{strPath, 0, "", "cannot open the session file"};
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSession(text.str(), strPath, pSession, pError);
}

const char* SessionHelp() {
  return R"(A session is a TOML file:

  title = "..."                 optional, shown at the top of the timeline
  ticks = "file.csv"            the tick file, relative to the session file; or a folder of
                                daily files, or a list: ["day1.csv", "day2.csv"]

  [exchanges]                   text code = the numeric code its quotes carry
  TW = 1

  [ladders.NAME]                a tick ladder, in units of 10^-decimals
  decimals = 2
  fixed_tick = 0                optional; not 0: one tick for every price
  rows = [ { from = 0, to = 1000, tick = 1 }, { from = 1000, tick = 5 } ]   no "to": open

  [[symbols]]                   one per symbol
  id = "2330.TW"                code.exchange (code and exchange may also be given)
  name = "..."                  the name the plug-in shows (UTF-8; CP950 must hold it)
  type = 2                      symbol type of the directory; sub_type = 0 optional
  decimals = 2                  decimals of raw prices
  ladder = "NAME"               optional
  lot = 1000                    shares per lot, optional (1)
  windows = ["09:00-13:30"]     up to four trading windows, optional (none: never trades)

  [order]                       the order-settings object, field by field
  symbol = "2330.TW"            m_strProdID (symbol_name: m_strProdName, default its name)
  symbol2 = "..."               m_strProdID2 / symbol2_name, optional
  type = "stock"                m_eType: stock, future, option, option_spread, two_leg, or 0-6
  trade_type = 0                m_eTT
  side = "B"                    m_eBS: "B" or "S"; side1/side2 = m_eBS1/m_eBS2 ("B", "S", "N")
  trade_kind = "cash"           m_eOT: cash, margin, short, day_trade, or 0-9
  price_type = "limit"          m_ePT: limit, limit_up, limit_down, flat, market, ioc, range_market
  price = 101.5                 m_fPrice, a fixed price (m_eWPT 0)
  chase_ticks = 1               or: the market price moved by ticks (m_eWPT 1, m_nSpread)
  position = "none"             m_eOffset: open, close, auto, day_trade, none
  time_in_force = "ROD"         m_eCond: ROD, IOC, FOK, none
  account = "..."               m_strAccUI; account_ssid, trade_id, trade_key likewise
  volume = 5000                 m_nVol, in the product's volume units (shares for stocks)
  volume_per_order = 2000       m_nVolDivide, optional (0: all at once)
  interval = 5                  m_nInterval, seconds between two sends
  text = "..."                  the order's text, optional

  [panel]                       what the user does in the plug-in's panel
  dpi = 96                      optional
  trade_symbol = ["2330", "TW"] the ordered symbol's two texts (default: from order.symbol)
  own_trigger = false           check "a symbol of its own" (委託不同商品)
  trigger = "TXF"               typed into the trigger edit, then Enter; or
  trigger_search = "TXF.TF"     the symbol the search button chooses
  price1 = "101.5"              Price 1 as typed
  price2 = "98"                 Price 2 as typed
  send_directly = true          "send at once when triggered" (條件觸發直接下單)

  [confirm]                     needed when send_directly = false
  accept = true                 confirm, or refuse
  after = 3                     seconds after the prompt

  [[restart]]                   optional, any number: store the progress string, release the
  after_sends = 1               task and the rule, open the rule again and rebuild the task;
  # at = 09:30:00               after the n-th SendOrders call, or at a time of the session

  [market]                      optional: the simulated market that fills the orders
  lots_per_tick = 0             lots one tick can fill of one order (0: any number)

)";
}

}  // namespace ocohost
