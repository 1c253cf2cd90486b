// The tables that say what a replay can trade: [exchanges], [ladders] and [[symbols]].
#include "host/ocohost/inputs/session_reader.h"

#include <stdio.h>

#include "host/kit/host_objects.h"
#include "host/ocohost/os/os.h"
#include "sdk/quote_record.h"

namespace ocohost {

namespace {

// "HH:MM" as HHMM, or -1.
int ParseClock(const std::string& str) {
  int h = 0, m = 0;
  char c = 0;
  // The %c counts as a third item when anything follows the minutes, so a result of exactly 2
  // means the text ended there: "09:0x" is five characters long but yields 3 and is refused.
  if (str.size() != 5 || sscanf(str.c_str(), "%2d:%2d%c", &h, &m, &c) != 2) return -1;
  if (h < 0 || h > 23 || m < 0 || m > 59) return -1;
  // "13:30" becomes 13 * 100 + 30 = 1330.
  return h * 100 + m;
}

// The symbol's id, code and exchange into *pKit; the exchange, of the session's, it names.
const hostkit::KitExchange* ReadSymbolID(TableReader& table, const toml::node* pID,
                                         const Session& session, hostkit::KitSymbol* pKit) {
  // The caller has already called Need("id"), so Str returns a value here or throws on a wrong
  // type.
  pKit->strID = *table.Str("id");
  // The last dot splits the id, so a code may hold dots itself: "A.B.TW" gives code "A.B" and
  // exchange "TW".
  const size_t dot = pKit->strID.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == pKit->strID.size()) {
    table.Throw(pID, "id", "must be code.exchange, like 2330.TW");
  }
  pKit->strCode = table.Str("code").value_or(pKit->strID.substr(0, dot));
  pKit->strExchange = table.Str("exchange").value_or(pKit->strID.substr(dot + 1));
  // Both keys may be left out; when given, they must still join to the id, because symbols are
  // looked up by id alone.
  if (pKit->strCode + "." + pKit->strExchange != pKit->strID) {
    table.Throw(pID, "id", "is not code.exchange of its code and exchange");
  }
  if (pKit->strCode.size() > static_cast<size_t>(QUOTE_CODE_LENGTH) ||
      pKit->strCode.find_first_of(" \t@") != std::string::npos) {
    table.Throw(pID, "id", "a code has 1 to 21 characters, no blanks and no \"@\"");
  }
  // The result points into session.exchanges, so ReadExchanges must have filled that list, and it
  // must not change while the pointer is in use.
  const hostkit::KitExchange* pExchange = nullptr;
  for (const hostkit::KitExchange& exchange : session.exchanges) {
    if (exchange.strCode == pKit->strExchange) pExchange = &exchange;
  }
  if (pExchange == nullptr) {
    table.Throw(pID, "exchange", "unknown exchange \"" + Echo(pKit->strExchange) + "\"");
  }
  return pExchange;
}

// A symbol's trading windows, "HH:MM-HH:MM" each, into *pKit.
void ReadWindows(TableReader& table, const toml::node* pWindows, const toml::array& windows,
                 hostkit::KitSymbol* pKit) {
  // The limit also keeps w within 0 to 3 as an index of arrWindows.
  if (windows.size() > 4) table.Throw(pWindows, "windows", "at most four trading windows");
  for (size_t w = 0; w < windows.size(); ++w) {
    const std::string strKeyW = "windows[" + std::to_string(w + 1) + "]";
    const std::string str =
        windows[w].is_string() ? std::string(windows[w].as_string()->get()) : "";
    // Without a dash both times become -1, which leads to the same error as an unreadable time.
    const size_t dash = str.find('-');
    const int nStart = dash == std::string::npos ? -1 : ParseClock(str.substr(0, dash));
    const int nEnd = dash == std::string::npos ? -1 : ParseClock(str.substr(dash + 1));
    if (nStart < 0 || nEnd < 0) {
      table.Throw(&windows[w], strKeyW, "must be \"HH:MM-HH:MM\", like \"09:00-13:30\"");
    }
    // Start and end share one number: "09:00-13:30" gives 900 * 10000 + 1330 = 9001330. Their
    // order is not checked, so "22:00-05:00" passes as 22000500.
    pKit->arrWindows[w] = nStart * 10000 + nEnd;
  }
}

}  // namespace

// Takes each key as an exchange code and its value as the number. It has to run before
// ReadSymbols, which resolves each symbol's exchange against this list.
void SessionReader::ReadExchanges(TableReader& top, const toml::node* p) {
  TableReader table = Sub(top, "exchanges", p);
  for (const auto& entry : table.Table()) {
    const std::string strCode(entry.first.str());
    // A dot here would break ReadSymbolID, which takes what follows the id's last dot as the
    // exchange.
    if (strCode.find('.') != std::string::npos || strCode.find('@') != std::string::npos) {
      table.Throw(&entry.second, strCode, "an exchange code holds no \".\" or \"@\"");
    }
    hostkit::KitExchange exchange;
    exchange.strCode = strCode;
    exchange.nCode = static_cast<int>(*table.Int(strCode, -32768, 32767));
    // TOML itself refuses a repeated key, so only the numbers need comparing.
    for (const hostkit::KitExchange& other : m_session.exchanges) {
      if (other.nCode == exchange.nCode) {
        table.Throw(&entry.second, strCode,
                    "number " + std::to_string(exchange.nCode) + " is also " + Echo(other.strCode));
      }
    }
    m_session.exchanges.push_back(exchange);
  }
  if (m_session.exchanges.empty()) top.Throw(p, "exchanges", "names no exchange");
  table.Finish();
}

// Numbers the ladders and keeps each name's number in m_ladderNames, where ReadSymbols looks up a
// symbol's "ladder"; the ladders must therefore be read first.
void SessionReader::ReadLadders(TableReader& top, const toml::node* p) {
  TableReader table = Sub(top, "ladders", p);
  // Ladders are numbered as the symbols' 16-bit spread types.
  if (table.Table().size() > 32767) table.Throw(p, "", "at most 32767 ladders");
  short nNumber = 0;
  for (const auto& entry : table.Table()) {
    const std::string strName(entry.first.str());
    TableReader ladder = Sub(table, strName, table.Get(strName));
    hostkit::KitLadder kit;
    // The first ladder gets 1, and the size check above keeps this short from overflowing.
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
        // The row's path carries its place, counted from 1, so an error reads like
        // "ladders.twse.rows[2].from".
        TableReader row(m_strFile, *rows[i].as_table(), ladder.Field(strRow));
        hostkit::KitLadderRow kitRow;
        kitRow.nLower = static_cast<int>(*row.Int("from", 0, 0x7FFFFFFE, true));
        // An open row keeps the default nUpper, 0x7FFFFFFF. A written "to" stops one below it, so
        // the default can serve as the mark of an open row.
        const std::optional<long long> nTo = row.Int("to", 1, 0x7FFFFFFE);
        kitRow.nUpper = nTo ? static_cast<int>(*nTo) : hostkit::KitLadderRow().nUpper;
        kitRow.nTick = static_cast<short>(*row.Int("tick", 1, 32767, true));
        if (nTo && kitRow.nUpper <= kitRow.nLower) {
          row.Throw(row.Table().get("to"), "to", "must be above from");
        }
        // Comparing with the previous row is enough, as each accepted row lies above the one
        // before. After a row to 1000, from = 1000 passes, from = 1500 leaves a gap and passes,
        // and from = 900 is refused.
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
    // Reached both by a missing "rows" and by an empty list; in the first case pRows is null and
    // Throw falls back to the ladder's own line.
    if (kit.rows.empty() && kit.nFixedTick == 0) {
      ladder.Throw(pRows, "rows", "a ladder without rows needs a fixed_tick");
    }
    ladder.Finish();
    m_ladderNames[strName] = kit.nSpreadType;
    m_session.ladders.push_back(kit);
  }
  table.Finish();
}

// Appends the symbols in file order, so a symbol's position in the list is the number FindSymbol
// returns for it.
void SessionReader::ReadSymbols(TableReader& top, const toml::node* p) {
  const toml::array& list = Array(top, "symbols", p);
  if (list.empty()) top.Throw(p, "symbols", "names no symbol");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string strKey = "symbols[" + std::to_string(i + 1) + "]";
    if (!list[i].is_table()) top.Throw(&list[i], strKey, "must be a table");
    TableReader table(m_strFile, *list[i].as_table(), strKey);
    SessionSymbol symbol;
    hostkit::KitSymbol& kit = symbol.kit;
    // The node is kept so that errors about the id, its code or its exchange point at the id's
    // line.
    const toml::node* pID = table.Need("id");
    const hostkit::KitExchange* pExchange = ReadSymbolID(table, pID, m_session, &kit);
    symbol.nExchangeCode = pExchange->nCode;
    kit.nExchangeID =
        static_cast<int>(table.Int("exchange_id", 0, 1 << 30).value_or(pExchange->nCode));
    // Checked before the emplace below, which would leave the first entry in place and hide the
    // duplicate.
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
    // A missing lot is stored as 1, just like a written 1; this flag keeps the two apart.
    symbol.bLotGiven = table.Get("lot") != nullptr;
    kit.nLotSize = static_cast<long>(table.Int("lot", 1, 1 << 30).value_or(1));
    if (const toml::node* pLadder = table.Get("ladder")) {
      const std::string strLadder = *table.Str("ladder");
      auto it = m_ladderNames.find(strLadder);
      if (it == m_ladderNames.end()) {
        table.Throw(pLadder, "ladder", "no ladder named \"" + Echo(strLadder) + "\" in [ladders]");
      }
      kit.nSpreadType = it->second;
    }
    if (const toml::node* pWindows = table.Get("windows")) {
      const toml::array& windows = Array(table, "windows", pWindows);
      ReadWindows(table, pWindows, windows, &kit);
    }
    // Must follow the last read of a key, since a key not yet asked for counts as unknown.
    table.Finish();
    // The size before push_back is the position the symbol is about to take: 0 for the first. With
    // the two lines swapped, every index would be one too high.
    m_session.symbolIndex.Own().emplace(kit.strID, static_cast<int>(m_session.symbols.size()));
    m_session.symbols.push_back(symbol);
  }
}

// The id of a session symbol, or an error at the key.
std::string SessionReader::SymbolID(TableReader& table, const std::string& strKey, bool bRequired) {
  const std::optional<std::string> str = table.Str(strKey, bRequired);
  // Only an optional key gets here without a value; a required one has already made Str throw.
  if (!str) return std::string();
  if (m_session.FindSymbol(*str) < 0) {
    // Find also looks in the base table, so an id inherited from there is reported at the line
    // where it stands.
    table.Throw(table.Find(strKey), strKey,
                "unknown symbol \"" + Echo(*str) + "\": not in [[symbols]]");
  }
  return *str;
}

}  // namespace ocohost
