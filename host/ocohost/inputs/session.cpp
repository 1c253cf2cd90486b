// Reading a session file: the TOML parser's checks, the reader's entry points, the session's
// own look-ups and its help text. The tables themselves are read by SessionReader.
#include "host/ocohost/inputs/session.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/session_reader.h"
#include "host/ocohost/inputs/toml_checked.h"
#include "host/ocohost/os/paths.h"

namespace ocohost {

// Walks the text one character at a time, where a character is a whole UTF-8 sequence or a single
// bad byte. After a bad byte the walk resumes at the very next byte, so one broken sequence does
// not swallow the good text behind it. An escape counts as one of the 40 characters although it
// takes four columns.
std::string Echo(std::string_view str) {
  const size_t kMaxChars = 40;
  std::string out;
  size_t nChars = 0;
  for (size_t i = 0; i < str.size(); ++nChars) {
    // Tested before the next character is added: a text of exactly 40 characters leaves the loop
    // without dots, and a 41st brings them.
    if (nChars == kMaxChars) return out + "...";
    const unsigned char c = static_cast<unsigned char>(str[i]);
    // The lead byte gives the length: 0xE5 announces 3 bytes. A continuation byte (0x80 to 0xBF)
    // cannot begin a character, gets 0 and is escaped.
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
    // The length test keeps the loop below from reading past the end when the text is cut inside a
    // character. Control characters and DEL fail too, so a line feed comes out as \x0A. Lead bytes
    // 0xC0 and 0xC1 could only encode ASCII the long way round and are refused.
    bool bValid = n > 0 && i + n <= str.size() && (n == 1 ? c >= 0x20 && c != 0x7F : c >= 0xC2);
    for (size_t k = 1; bValid && k < n; ++k) {
      bValid = (static_cast<unsigned char>(str[i + k]) & 0xC0) == 0x80;
    }
    if (bValid) {
      out.append(str, i, n);
      i += n;
    } else {
      // Four characters such as \xE5 and the closing zero fit.
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++i;
    }
  }
  return out;
}

// Only blanks and tabs go; line breaks stay. A text of nothing else becomes empty.
std::string Trim(const std::string& str) {
  const size_t a = str.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  const size_t b = str.find_last_not_of(" \t");
  // For " TXF " a is 1 and b is 3, so three characters are kept.
  return str.substr(a, b - a + 1);
}

namespace {

// Folds the letters a to z alone, whatever the locale; any other byte, including those of UTF-8
// text, has to match exactly.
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

// The first fault noted on this thread since TomlReaderFault() last ran. Only the pointer is kept,
// so the text has to outlive it, as a literal does. Being per thread, it keeps parses running side
// by side from seeing each other's faults.
thread_local const char* t_pszReaderFault = nullptr;
}  // namespace

// The throw leaves toml::parse and lands in ParseSession, which uses the position for the line and
// column but puts wording of its own in the message.
void TomlViolated(const char* pszWhat, ::toml::source_position position) {
  throw TomlPrecondition{pszWhat, position};
}

// Here nothing is thrown: control goes back to the caller, and the fault waits until ParseSession
// asks for it. Later faults are dropped, since they may merely follow from the first.
void TomlViolated(const char* pszWhat, TomlOutsideParser) {
  if (t_pszReaderFault == nullptr) t_pszReaderFault = pszWhat;
}

// Takes the same way out as a violated precondition, so ParseSession needs one handler for both.
void TomlUnreachable(::toml::source_position position) {
  throw TomlPrecondition{"unreachable", position};
}

// Nothing outside the parser is compiled with an unreachable branch that a text can reach.
void TomlUnreachable(TomlOutsideParser) { abort(); }

// Reading clears the note, so a second call in a row returns null.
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
  const std::unordered_map<std::string, int>& index = symbolIndex.Get();
  // The index answers only while it has as many entries as there are symbols. If symbols were
  // added without it, or two share an id, the counts differ and the scan below decides, the
  // earliest symbol winning. The test compares counts alone, so code that changes an id in place
  // must change the index as well.
  if (index.size() == symbols.size()) {
    const auto it = index.find(strID);
    return it == index.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i].kit.strID == strID) return static_cast<int>(i);
  }
  return -1;
}

// The first match in file order wins: when two symbols on different exchanges share a code, typing
// the code gives the one listed earlier, and only the full id reaches the other.
int Session::SymbolForText(const std::string& strText) const {
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (EqualNoCase(symbols[i].kit.strID, strText) ||
        EqualNoCase(symbols[i].kit.strCode, strText)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The searched id must match exactly, while the typed text goes through the looser look-up. It is
// trimmed just as CheckTypedTrigger trims it, so a text accepted on reading finds the same symbol
// here.
int Session::TriggerSymbol() const {
  if (!panel.bOwnTrigger) return FindSymbol(hostkit::Bytes(order.m_strProdID));
  if (!panel.strTriggerSearch.empty()) return FindSymbol(panel.strTriggerSearch);
  return SymbolForText(Trim(panel.strTriggerTyped));
}

// Works in two stages, parsing the text and then reading the tables, and reports the first error
// found. The session is reset at the start and filled in place, so after a false return it may be
// half filled and must not be played.
bool ParseSession(const std::string& strText, const std::string& strFile, Session* pSession,
                  InputError* pError) {
  *pSession = Session();
  pSession->strFile = strFile;
  // Drops a fault left by earlier work on this thread, which would otherwise be blamed on this
  // text.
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
    // Column 0 means the position has none to show.
    if (e.position.column > 0) {
      pError->strMessage += " (column " + std::to_string(e.position.column) + ")";
    }
  }
  // Whatever the parser made of a text its reader lost its place in is not the file.
  if (TomlReaderFault() != nullptr) {
    *pError = InputError{strFile, bParsed ? 0 : pError->nLine, "",
                         "cannot be read: the TOML reader lost its place in it"};
    // A noted fault outranks even a parse that succeeded; a line is given only when the parser
    // itself stopped at one.
    return false;
  }
  // The handler that caught the parser's exception has already filled *pError.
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
  // Asked first because some platforms open a directory as a stream and fail only on reading. With
  // the error code passed in, a missing path does not throw but gives false, and the open below
  // reports it.
  if (std::filesystem::is_directory(FsPath(strPath), error)) {
    *pError = InputError{strPath, 0, "", "is a directory, not a session file"};
    return false;
  }
  // Binary mode hands the parser the bytes as they are, without line-end translation.
  std::ifstream in(FsPath(strPath), std::ios::binary);
  if (!in) {
    *pError = InputError{strPath, 0, "", "cannot open the session file"};
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSession(text.str(), strPath, pSession, pError);
}

// The text is printed exactly as laid out here, blanks and line breaks included. A closing
// parenthesis directly followed by a double quote would end the literal early. A field added to or
// renamed in the readers has to be changed here by hand.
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
  lot = 1000                    volume units per lot, optional: what the plug-in, the load
                                warnings and the P&L use; without it the default of the
                                order's product type (1000 for types 0, 4 and 5, else 1)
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

  [costs]                       optional, charged per fill (all 0 when absent)
  commission_rate = 0.001425    of the traded value, on buys and sells
  min_commission = 20           per order that fills
  sell_tax_rate = 0.003         of a sell's traded value
  fee_per_lot = 0               per lot filled

)";
}

}  // namespace ocohost
