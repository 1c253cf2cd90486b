// The usual tick rows split and read in one go, each field parsed where it lies in the file's
// piece; any row out of the ordinary is left to the general reader (tick_rows.cpp, TakeRow),
// which gives its tick or its message as it gives every other.
#include <string.h>

#include "host/ocohost/inputs/tick_fields.h"
#include "host/ocohost/inputs/tick_reader.h"

namespace ocohost {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseTime's H:MM:SS or HH:MM:SS with a fraction of up to nine digits, from p to *ppEnd. Every
// byte is looked at only when those before it matched, so the piece's closing zero stops it.
bool TimeAt(const char* p, const char** ppEnd, int* pTime, uint16_t* pMilli) {
  if (!IsDigit(p[0])) return false;
  int h = p[0] - '0';
  ++p;
  if (*p != ':') {
    if (!IsDigit(*p) || p[1] != ':') return false;
    h = h * 10 + (*p++ - '0');
  }
  if (!IsDigit(p[1]) || !IsDigit(p[2]) || p[3] != ':' || !IsDigit(p[4]) || !IsDigit(p[5])) {
    return false;
  }
  const int m = (p[1] - '0') * 10 + (p[2] - '0'), s = (p[4] - '0') * 10 + (p[5] - '0');
  if (h > 23 || m > 59 || s > 59) return false;
  p += 6;
  int nMilli = 0;
  if (*p == '.') {
    static const int kPlace[] = {100, 10, 1, 0, 0, 0, 0, 0, 0};
    int k = 0;
    for (++p; IsDigit(*p); ++p, ++k) {
      if (k == 9) return false;
      nMilli += (*p - '0') * kPlace[k];
    }
    if (k == 0) return false;
  }
  *ppEnd = p;
  *pTime = h * 10000 + m * 100 + s;
  *pMilli = static_cast<uint16_t>(nMilli);
  return true;
}

// Digits with at most nDP decimals and no sign, as ParsePrice reads them; false leaves the text
// to ParsePrice.
bool PlainPrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw) {
  static const long long kPowers[] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};
  if (nDP > 9 || s.size() > 9) return false;
  long long v = 0;
  int nDigits = 0, nDecimals = -1;
  for (char c : s) {
    if (IsDigit(c)) {
      v = v * 10 + (c - '0');
      ++nDigits;
      if (nDecimals >= 0) ++nDecimals;
    } else if ((c == '.' || (c == ',' && bDecimalComma)) && nDecimals < 0) {
      nDecimals = 0;
    } else {
      return false;
    }
  }
  if (nDigits == 0 || nDecimals > nDP) return false;
  v *= kPowers[nDP - (nDecimals < 0 ? 0 : nDecimals)];
  if (v > 0x7FFFFFFFLL) return false;
  *pRaw = static_cast<int>(v);
  return true;
}

// Whether the n bytes at p are those of s; stops at the first that differs.
bool SameBytes(const char* p, const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != s[i]) return false;
  }
  return true;
}

}  // namespace

void TickReader::SetUpFast() {
  m_bFastSetUp = true;
  m_nFastColumns = 0;
  m_nFastSymbol = -1;
  // The separator must be none of a value's own characters.
  if (m_options.bGeneralRowsOnly || m_cSeparator == 0 || strchr(",;\t|", m_cSeparator) == nullptr) {
    return;
  }
  if (m_header.empty()) {
    for (int c = DATE; c <= SETTLEMENT; ++c) m_fastColumns[c] = static_cast<Column>(c);
    m_nFastColumns = SETTLEMENT + 1;
    m_bFastUsual = true;
    return;
  }
  if (m_header.size() > kFastFields) return;
  for (size_t i = 0; i < m_header.size(); ++i) {
    if (m_header[i] == DATETIME) return;
    m_fastColumns[i] = m_header[i];
  }
  m_nFastColumns = m_header.size();
  m_bFastUsual = false;
}

const char* TickReader::FastScan(const char* p) const {
  const char* pStart = p;
  const char cSeparator = m_cSeparator;
  while (*p != cSeparator && *p != '\n' && *p != '"' && *p != '\0') ++p;
  while (p > pStart && IsBlank(p[-1])) --p;
  return p;
}

bool TickReader::FastDate(const char* p, const char** ppEnd, Tick* pTick) {
  const size_t n = m_nCachedDateText;
  if (n > 0 && SameBytes(p, m_cachedDateText, n)) {
    pTick->nDate = m_nCachedDateValue;
    *ppEnd = p + n;
    return true;
  }
  const char* pEnd = FastScan(p);
  const std::string_view date(p, pEnd - p);
  if (!ParseDate(date, &pTick->nDate)) return false;
  m_nCachedDateText = date.size();
  memcpy(m_cachedDateText, date.data(), date.size());
  m_nCachedDateValue = pTick->nDate;
  *ppEnd = pEnd;
  return true;
}

bool TickReader::FastSymbol(const char* p, const char** ppEnd, Tick* pTick) {
  if (m_nFastSymbol >= 0) {
    const std::string& strID = m_session.symbols[m_nFastSymbol].kit.strID;
    if (SameBytes(p, strID.data(), strID.size())) {
      pTick->nSymbol = m_nFastSymbol;
      *ppEnd = p + strID.size();
      return true;
    }
  }
  const char* pEnd = FastScan(p);
  if (pEnd == p) return false;
  const auto it = m_index.find(std::string(p, pEnd - p));
  if (it == m_index.end()) return false;
  pTick->nSymbol = it->second;
  // Kept for the rows to come when a row splits and trims it as itself, quote or no quote.
  const std::string& strID = it->first;
  bool bPlain = !strID.empty() && !IsBlank(strID.front()) && !IsBlank(strID.back());
  for (char c : strID) bPlain = bPlain && c != m_cSeparator && c != '"' && c != '\n' && c != 0;
  m_nFastSymbol = bPlain ? it->second : -1;
  *ppEnd = pEnd;
  return true;
}

bool TickReader::FastFields(const char* p, const char** ppEol, size_t* pnFields, Tick* pTick) {
  const char cSeparator = m_cSeparator;
  for (size_t i = 0;; ++i) {
    while (IsBlank(*p)) ++p;
    const char* pEnd = p;
    switch (m_fastColumns[i]) {
      case DATE:
        if (!FastDate(p, &pEnd, pTick)) return false;
        break;
      case TIME:
        if (!TimeAt(p, &pEnd, &pTick->nTime, &pTick->nMilli)) return false;
        break;
      case SYMBOL:
        if (!FastSymbol(p, &pEnd, pTick)) return false;
        break;
      default:
        pEnd = FastScan(p);
        break;
    }
    m_fastFields[i] = std::string_view(p, pEnd - p);
    for (p = pEnd; IsBlank(*p);) ++p;
    if (*p == '\n') {
      *ppEol = p;
      *pnFields = i + 1;
      return i + 1 == m_nFastColumns || (m_bFastUsual && i + 1 == SETTLEMENT);
    }
    if (*p != cSeparator || i + 1 == m_nFastColumns) return false;
    ++p;
  }
}

bool TickReader::FastRow() {
  const char* p = m_p;
  while (IsBlank(*p)) ++p;
  // Comments, blank lines and the end of the piece are NextRow's.
  if (*p == '#' || *p == '\n' || *p == '\0') return false;
  Tick tick{};
  const char* pEol = nullptr;
  size_t nFields = 0;
  int iPrice = -1, iSettlement = -1;
  if (!FastFields(p, &pEol, &nFields, &tick)) return false;
  for (size_t i = 0; i < nFields; ++i) {
    if (m_fastColumns[i] == PRICE) iPrice = static_cast<int>(i);
    if (m_fastColumns[i] == SETTLEMENT) iSettlement = static_cast<int>(i);
  }
  const std::string_view price = m_fastFields[iPrice];
  const int nDP = m_session.symbols[tick.nSymbol].kit.nDP;
  const bool bDecimalComma = m_cSeparator != ',';
  if (!PlainPrice(price, nDP, bDecimalComma, &tick.nRaw) &&
      (ParsePrice(price, nDP, bDecimalComma, &tick.nRaw) != PriceResult::OK ||
       (tick.nRaw < 0 && !m_negative[tick.nSymbol]))) {
    return false;
  }
  tick.cSettlement = '0';
  if (iSettlement >= 0 && !m_fastFields[iSettlement].empty()) {
    const std::string_view s = m_fastFields[iSettlement];
    if (s.size() != 1 || s[0] < '!' || s[0] > '~') return false;
    tick.cSettlement = s[0];
  }
  tick.nLine = m_nLine;
  if (GoesBack(tick) || !SetSecond(&tick)) return false;
  NoteDuplicate(m_fastFields, nFields, false, m_nLine, tick);
  Keep(tick);
  m_p = pEol + 1;
  ++m_nLine;
  return true;
}

}  // namespace ocohost
