// Each column's field parsed into the tick, as the table of columns (tick_reader.h) names them:
// the general reader (TakeRow) parses every field so; the rows read in one go (tick_fast.cpp)
// fall back on the same parse wherever their read in place is not sure.
#include <string.h>

#include "host/ocohost/inputs/tick_fields.h"
#include "host/ocohost/inputs/tick_reader.h"

namespace ocohost {

namespace {

std::string Quoted(std::string_view s) { return "\"" + Echo(s) + "\""; }

// The usual fix of a moment written in a form not read here.
const char kDateFormatHint[] = " (pandas: to_csv(date_format=\"%Y-%m-%d %H:%M:%S\"))";

}  // namespace

Column TickReader::ColumnNamed(std::string strName) {
  for (char& c : strName) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (int c = 0; c < OTHER; ++c) {
    for (const char* pszName : kColumns[c].names) {
      if (pszName != nullptr && strName == pszName) return static_cast<Column>(c);
    }
  }
  return OTHER;
}

bool TickReader::ReadDate(std::string_view field, Tick* pTick) {
  // Rows of one day write their date alike: it is read once.
  if (field.size() == m_dateWords.n && memcmp(field.data(), m_dateText, field.size()) == 0) {
    pTick->nDate = m_nDate;
    return true;
  }
  if (!ocohost::ParseDate(field, &pTick->nDate)) {
    return Fail(pTick->nLine, "date", Quoted(field) + " is no date YYYY-MM-DD" + kDateFormatHint);
  }
  memcpy(m_dateText, field.data(), field.size());
  m_dateWords.Set(m_dateText, field.size());
  m_nDate = pTick->nDate;
  return true;
}

bool TickReader::ReadTime(std::string_view field, Tick* pTick) {
  // A time that reads as it is has no offset: ParseTime takes no sign and no Z.
  if (ocohost::ParseTime(field, &pTick->nTime, &pTick->nMilli)) return true;
  std::string_view time = field;
  bool bOffset = false;
  int nOffset = 0;
  if (!SplitOffset(&time, &bOffset, &nOffset) ||
      !ocohost::ParseTime(time, &pTick->nTime, &pTick->nMilli)) {
    return Fail(
        pTick->nLine, "time",
        Quoted(field) + " is no time HH:MM:SS (fractions as HH:MM:SS.fff)" + kDateFormatHint);
  }
  if (bOffset && !ToSessionTime(nOffset, &pTick->nDate, &pTick->nTime)) {
    return Fail(pTick->nLine, "date", "outside the clock's range");
  }
  return true;
}

bool TickReader::ReadEpoch(std::string_view field, Tick* pTick) {
  if (!ocohost::ParseEpoch(field, &pTick->nDate, &pTick->nTime, &pTick->nMilli)) {
    return Fail(pTick->nLine, "datetime",
                Quoted(field) +
                    " is no moment: as a number, seconds or milliseconds since 1970 (UTC) "
                    "from 1971 to 2999");
  }
  return true;
}

bool TickReader::ReadSymbol(std::string_view id, Tick* pTick) {
  if (m_nLastSymbol < 0 || m_session.symbols[m_nLastSymbol].kit.strID != id) {
    const auto it = m_index.find(std::string(id));
    if (it == m_index.end()) {
      return Fail(pTick->nLine, "symbol", "unknown symbol " + Quoted(id) + ": not in the session");
    }
    m_nLastSymbol = it->second;
    KnowSymbolWords();
  }
  pTick->nSymbol = m_nLastSymbol;
  return true;
}

void TickReader::KnowSymbolWords() {
  m_symbolWords = Words();
  if (m_nLastSymbol < 0) return;
  // Matched as bytes in the rows to come only when splitting and trimming a row leaves it whole.
  const std::string& strID = m_session.symbols[m_nLastSymbol].kit.strID;
  bool bPlain = !strID.empty() && !IsBlank(strID.front()) && !IsBlank(strID.back());
  for (char c : strID) bPlain = bPlain && c != m_cSeparator && c != '"' && c != '\n' && c != 0;
  if (bPlain) m_symbolWords.Set(strID.data(), strID.size());
}

bool TickReader::ReadPrice(std::string_view price, Tick* pTick) {
  const std::string& strID = m_session.symbols[pTick->nSymbol].kit.strID;
  const int nDP = m_session.symbols[pTick->nSymbol].kit.nDP;
  const int nLine = pTick->nLine;
  switch (ocohost::ParsePrice(price, nDP, m_cSeparator != ',', &pTick->nRaw)) {
    case PriceResult::OK:
      break;
    case PriceResult::NOT_A_NUMBER:
      return Fail(nLine, "price", Quoted(price) + " is no number");
    case PriceResult::TOO_PRECISE:
      return Fail(nLine, "price",
                  Echo(price) + " has more decimals than " + strID + "'s " + std::to_string(nDP) +
                      "; round the prices to " + std::to_string(nDP) +
                      " (pandas: to_csv(float_format=\"%." + std::to_string(nDP) + "f\"))");
    case PriceResult::TOO_LARGE:
      return Fail(nLine, "price", Echo(price) + " is too large for a quote");
  }
  if (pTick->nRaw < 0 && !m_negative[pTick->nSymbol]) {
    return Fail(nLine, "price",
                Echo(price) + " is below zero, where " + strID +
                    " cannot trade: only a spread (ordered as option_spread or two_leg) can");
  }
  return true;
}

bool TickReader::ReadSettlement(std::string_view field, Tick* pTick) {
  if (field.size() != 1 || field[0] < '!' || field[0] > '~') {
    return Fail(pTick->nLine, "settlement", Quoted(field) + " is not one character");
  }
  pTick->cSettlement = field[0];
  return true;
}

}  // namespace ocohost
