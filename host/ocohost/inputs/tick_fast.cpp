// The usual tick rows split and read in one go, each field parsed where it lies in the file's
// piece; any row out of the ordinary is left to the general reader (tick_rows.cpp, TakeRow),
// which gives its tick or its message as it gives every other.
#include <string.h>

#include "host/ocohost/inputs/tick_fields.h"
#include "host/ocohost/inputs/tick_reader.h"

namespace ocohost {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// HH:MM:SS from the 8 bytes at p, all at once; false leaves them to the byte-by-byte reading.
bool ClockWord(const char* p, int* pH, int* pM, int* pS) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t w;
  memcpy(&w, p, 8);
  const uint64_t kDigits = 0x0F0F000F0F000F0Full, kHigh = 0xF0F000F0F000F0F0ull;
  // Digits where they belong (a high nibble of 3, a low one of at most 9), colons between.
  if ((w & 0x0000FF0000FF0000ull) != 0x00003A00003A0000ull ||
      (w & kHigh) != 0x3030003030003030ull || (((w & kDigits) + 0x0606000606000606ull) & kHigh)) {
    return false;
  }
  const uint64_t d = w & kDigits;
  *pH = static_cast<int>((d & 0xFF) * 10 + (d >> 8 & 0xFF));
  *pM = static_cast<int>((d >> 24 & 0xFF) * 10 + (d >> 32 & 0xFF));
  *pS = static_cast<int>((d >> 48 & 0xFF) * 10 + (d >> 56));
  return true;
#else
  (void)p, (void)pH, (void)pM, (void)pS;
  return false;
#endif
}

// ParseTime's H:MM:SS or HH:MM:SS with a fraction of up to nine digits, from p to *ppEnd, in a
// piece that ends at pPieceEnd. Every byte is looked at only when those before it matched, so
// the piece's closing zero stops it.
bool TimeAt(const char* p, const char* pPieceEnd, const char** ppEnd, int* pTime,
            uint16_t* pMilli) {
  int h = 0, m = 0, s = 0;
  if (pPieceEnd - p >= 8 && ClockWord(p, &h, &m, &s)) {
    p += 8;
  } else {
    if (!IsDigit(p[0])) return false;
    h = p[0] - '0';
    ++p;
    if (*p != ':') {
      if (!IsDigit(*p) || p[1] != ':') return false;
      h = h * 10 + (*p++ - '0');
    }
    if (!IsDigit(p[1]) || !IsDigit(p[2]) || p[3] != ':' || !IsDigit(p[4]) || !IsDigit(p[5])) {
      return false;
    }
    m = (p[1] - '0') * 10 + (p[2] - '0'), s = (p[4] - '0') * 10 + (p[5] - '0');
    p += 6;
  }
  if (h > 23 || m > 59 || s > 59) return false;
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

// Digits from p with at most nDP decimals and no sign, as ParsePrice reads them, to where they
// end; null leaves the text to ParsePrice.
const char* PriceDigits(const char* p, int nDP, bool bDecimalComma, int* pRaw) {
  static const uint64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
  const char* q = p;
  uint64_t v = 0;  // wraps only past nine digits, which are left to ParsePrice
  while (IsDigit(*q)) v = v * 10 + (*q++ - '0');
  long nDigits = q - p, nDecimals = 0;
  if (*q == '.' || (*q == ',' && bDecimalComma)) {
    const char* pPoint = ++q;
    while (IsDigit(*q)) v = v * 10 + (*q++ - '0');
    nDecimals = q - pPoint;
    nDigits += nDecimals;
  }
  if (nDigits == 0 || nDigits > 9 || nDecimals > nDP || nDP > 9) return nullptr;
  v *= kPowers[nDP - nDecimals];
  if (v > 0x7FFFFFFF) return nullptr;
  *pRaw = static_cast<int>(v);
  return q;
}

// Whether the n bytes at p are those of s; stops at the first that differs.
bool SameBytes(const char* p, const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != s[i]) return false;
  }
  return true;
}

void SetWords(TickReader::Words* pWords, const char* p, size_t n) {
  *pWords = TickReader::Words();
  pWords->pText = p;
  pWords->n = n;
  if (n > sizeof pWords->w) return;
  memcpy(pWords->w, p, n);
  memset(pWords->mask, 0xFF, n);
}

// Whether the bytes at p, in a piece that ends at pEnd, begin with the words' text.
bool Match(const TickReader::Words& words, const char* p, const char* pEnd) {
  if (words.n <= sizeof words.w && pEnd - p >= static_cast<long>(sizeof words.w)) {
    uint64_t a, b;
    memcpy(&a, p, 8);
    memcpy(&b, p + 8, 8);
    return (((a ^ words.w[0]) & words.mask[0]) | ((b ^ words.w[1]) & words.mask[1])) == 0;
  }
  return SameBytes(p, words.pText, words.n);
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
    // The settlement may be left off.
    for (int c = DATE; c <= SETTLEMENT; ++c) m_fastColumns[c] = static_cast<Column>(c);
    m_nFastColumns = SETTLEMENT + 1;
    m_nFastFewest = SETTLEMENT;
    m_bFastInOrder = true;
    return;
  }
  if (m_header.size() > kFastFields) return;
  m_bFastInOrder = m_header.size() <= SETTLEMENT + 1;
  for (size_t i = 0; i < m_header.size(); ++i) {
    if (m_header[i] == DATETIME) return;
    m_fastColumns[i] = m_header[i];
    m_bFastInOrder = m_bFastInOrder && m_header[i] == static_cast<Column>(i);
  }
  m_nFastColumns = m_nFastFewest = m_header.size();
}

const char* TickReader::FastScan(const char* p) const {
  const char* pStart = p;
  const char cSeparator = m_cSeparator;
  while (*p != cSeparator && *p != '\n' && *p != '"' && *p != '\0') ++p;
  while (p > pStart && IsBlank(p[-1])) --p;
  return p;
}

bool TickReader::FastDate(const char* p, const char** ppEnd, Tick* pTick) {
  if (m_fastDate.n > 0 && Match(m_fastDate, p, m_pEnd)) {
    pTick->nDate = m_nFastDate;
    *ppEnd = p + m_fastDate.n;
    return true;
  }
  const char* pEnd = FastScan(p);
  const std::string_view date(p, pEnd - p);
  if (!ParseDate(date, &pTick->nDate)) return false;
  memcpy(m_fastDateText, date.data(), date.size());  // ParseDate takes at most 10 bytes
  SetWords(&m_fastDate, m_fastDateText, date.size());
  m_nFastDate = pTick->nDate;
  *ppEnd = pEnd;
  return true;
}

bool TickReader::FastSymbol(const char* p, const char** ppEnd, Tick* pTick) {
  if (m_nFastSymbol >= 0 && Match(m_fastSymbol, p, m_pEnd)) {
    pTick->nSymbol = m_nFastSymbol;
    *ppEnd = p + m_fastSymbol.n;
    return true;
  }
  const char* pEnd = FastScan(p);
  if (pEnd == p) return false;
  const auto it = m_index.find(std::string(p, pEnd - p));
  if (it == m_index.end()) return false;
  pTick->nSymbol = it->second;
  // Matched as bytes in the rows to come only when splitting and trimming a row leaves it whole.
  const std::string& strID = it->first;
  bool bPlain = !strID.empty() && !IsBlank(strID.front()) && !IsBlank(strID.back());
  for (char c : strID) bPlain = bPlain && c != m_cSeparator && c != '"' && c != '\n' && c != 0;
  m_nFastSymbol = bPlain ? it->second : -1;
  SetWords(&m_fastSymbol, strID.data(), strID.size());
  *ppEnd = pEnd;
  return true;
}

bool TickReader::FastPrice(const char* p, const char** ppEnd, Tick* pTick) {
  const int nDP = m_session.symbols[pTick->nSymbol].kit.nDP;
  const bool bDecimalComma = m_cSeparator != ',';
  const char* pEnd = PriceDigits(p, nDP, bDecimalComma, &pTick->nRaw);
  if (pEnd == nullptr) {
    pEnd = FastScan(p);
    if (ParsePrice(std::string_view(p, pEnd - p), nDP, bDecimalComma, &pTick->nRaw) !=
            PriceResult::OK ||
        (pTick->nRaw < 0 && !m_negative[pTick->nSymbol])) {
      return false;
    }
  }
  *ppEnd = pEnd;
  return true;
}

const char* TickReader::FastNext(const char* pEnd) const {
  while (IsBlank(*pEnd)) ++pEnd;
  if (*pEnd != m_cSeparator) return nullptr;
  for (++pEnd; IsBlank(*pEnd);) ++pEnd;
  return pEnd;
}

bool TickReader::FastInOrder(const char* p, const char** ppEol, size_t* pnFields, Tick* pTick) {
  const char* pEnd = nullptr;
  if (!FastDate(p, &pEnd, pTick) || (p = FastNext(pEnd)) == nullptr ||
      !TimeAt(p, m_pEnd, &pEnd, &pTick->nTime, &pTick->nMilli) || (p = FastNext(pEnd)) == nullptr ||
      !FastSymbol(p, &pEnd, pTick) || (p = FastNext(pEnd)) == nullptr) {
    return false;
  }
  pEnd =
      PriceDigits(p, m_session.symbols[pTick->nSymbol].kit.nDP, m_cSeparator != ',', &pTick->nRaw);
  if (pEnd == nullptr && !FastPrice(p, &pEnd, pTick)) return false;
  for (p = pEnd; IsBlank(*p);) ++p;
  pTick->cSettlement = '0';
  *pnFields = 4;
  if (*p != '\n') {
    if (*p != m_cSeparator || m_nFastColumns < 5) return false;
    for (++p; IsBlank(*p);) ++p;
    const char c = *p;
    if (c != '\n') {
      if (c < '!' || c > '~' || c == '"' || c == m_cSeparator) return false;
      pTick->cSettlement = c;
      ++p;
    }
    while (IsBlank(*p)) ++p;
    if (*p != '\n') return false;
    *pnFields = 5;
  }
  *ppEol = p;
  return *pnFields >= m_nFastFewest;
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
        if (!TimeAt(p, m_pEnd, &pEnd, &pTick->nTime, &pTick->nMilli)) return false;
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
      return i + 1 >= m_nFastFewest;
    }
    if (*p != cSeparator || i + 1 == m_nFastColumns) return false;
    ++p;
  }
}

bool TickReader::FastPriceAndSettlement(size_t nFields, Tick* pTick) {
  pTick->cSettlement = '0';
  for (size_t i = 0; i < nFields; ++i) {
    const std::string_view s = m_fastFields[i];
    const char* pEnd = nullptr;
    if (m_fastColumns[i] == PRICE &&
        (!FastPrice(s.data(), &pEnd, pTick) || pEnd != s.data() + s.size())) {
      return false;
    }
    if (m_fastColumns[i] == SETTLEMENT && !s.empty()) {
      if (s.size() != 1 || s[0] < '!' || s[0] > '~') return false;
      pTick->cSettlement = s[0];
    }
  }
  return true;
}

bool TickReader::GoesBack(const Tick& tick) const {
  return m_bHavePrev && (tick.nDate < m_prev.nDate ||
                         (tick.nDate == m_prev.nDate &&
                          (tick.nTime < m_prev.nTime ||
                           (tick.nTime == m_prev.nTime && tick.nMilli < m_prev.nMilli))));
}

bool TickReader::SetSecond(Tick* pTick) {
  Tick& tick = *pTick;
  const int nHour = tick.nTime / 10000;
  if (tick.nDate != m_nCachedDate || nHour != m_nCachedHour) {
    m_tCachedHour = SessionMoment(tick.nDate, nHour * 10000);
    if (m_tCachedHour < 0) return false;
    m_nCachedDate = tick.nDate;
    m_nCachedHour = nHour;
  }
  tick.t = m_tCachedHour + (tick.nTime / 100 % 100) * 60 + tick.nTime % 100;
  return true;
}

void TickReader::Keep(const Tick& tick) {
  m_ticks.push_back(tick);
  KeepAsPrevious(tick);
}

void TickReader::KeepAsPrevious(const Tick& tick) {
  m_prev.t = tick.t;
  m_prev.nDate = tick.nDate;
  m_prev.nTime = tick.nTime;
  m_prev.nLine = tick.nLine;
  m_prev.nMilli = tick.nMilli;
  m_bHavePrev = true;
  if (!m_bPrevInThisFile) {
    m_strPrevFile = *m_strFile;
    m_bPrevInThisFile = true;
  }
}

bool TickReader::SameMoment(const Tick& tick) const {
  return m_bHavePrev && tick.t == m_prev.t && tick.nMilli == m_prev.nMilli;
}

void TickReader::StartMoment(const char* pLine) {
  if (!m_momentRows.empty()) m_momentRows.clear();
  m_bMomentFirstPending = true;
  m_bMomentFirstKept = false;
  m_pMomentLine = pLine;
}

void TickReader::SplitPlain(const char* p, std::vector<std::string_view>* pFields) const {
  pFields->clear();
  while (true) {
    while (IsBlank(*p)) ++p;
    const char* pEnd = FastScan(p);
    pFields->emplace_back(p, pEnd - p);
    for (p = pEnd; IsBlank(*p);) ++p;
    if (*p != m_cSeparator) return;  // the line's end
    ++p;
  }
}

void TickReader::SplitMomentLine() {
  if (m_pMomentLine == nullptr) return;
  SplitPlain(m_pMomentLine, &m_momentFirst);
  m_pMomentLine = nullptr;
}

bool TickReader::FastRow() {
  const char* p = m_p;
  while (IsBlank(*p)) ++p;
  // Comments, blank lines and the end of the piece are NextRow's.
  if (*p == '#' || *p == '\n' || *p == '\0') return false;
  // Made in its place in the array: a copy of a tick just written field by field waits for
  // the fields to reach the cache.
  Tick& tick = m_ticks.emplace_back();
  const char* pEol = nullptr;
  size_t nFields = 0;
  if ((m_bFastInOrder
           ? !FastInOrder(p, &pEol, &nFields, &tick)
           : !FastFields(p, &pEol, &nFields, &tick) || !FastPriceAndSettlement(nFields, &tick)) ||
      (tick.nLine = m_nLine, GoesBack(tick) || !SetSecond(&tick))) {
    m_ticks.pop_back();
    return false;
  }
  // Most rows start a moment: their fields are wanted only when another row of it comes.
  if (SameMoment(tick)) {
    SplitPlain(p, &m_lineFields);
    NoteDuplicate(m_lineFields.data(), m_lineFields.size(), false, m_nLine, tick);
  } else {
    StartMoment(p);
  }
  KeepAsPrevious(tick);
  m_p = pEol + 1;
  ++m_nLine;
  return true;
}

}  // namespace ocohost
