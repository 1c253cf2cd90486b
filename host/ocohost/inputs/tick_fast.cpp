// The usual tick rows split and read in one go, each field parsed where it lies in the file's
// piece; any row out of the ordinary is left to the general reader (tick_rows.cpp, TakeRow),
// which gives its tick or its message as it gives every other.
#include <string.h>

#include <algorithm>
#include <iterator>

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

// H:MM:SS or HH:MM:SS at p, one byte at a time, to where it ends; null at anything else. Every
// byte is looked at only when those before it matched, so the piece's closing zero stops it.
const char* ClockBytes(const char* p, int* pH, int* pM, int* pS) {
  if (!IsDigit(p[0])) return nullptr;
  int h = p[0] - '0';
  ++p;
  if (*p != ':') {
    if (!IsDigit(*p) || p[1] != ':') return nullptr;
    h = h * 10 + (*p++ - '0');
  }
  if (!IsDigit(p[1]) || !IsDigit(p[2]) || p[3] != ':' || !IsDigit(p[4]) || !IsDigit(p[5])) {
    return nullptr;
  }
  *pH = h;
  *pM = (p[1] - '0') * 10 + (p[2] - '0');
  *pS = (p[4] - '0') * 10 + (p[5] - '0');
  return p + 6;
}

// ParseTime's H:MM:SS or HH:MM:SS with a fraction of up to nine digits, from p in a piece that
// ends at pPieceEnd, to where it ends; null at anything else.
const char* ClockAt(const char* p, const char* pPieceEnd, int* pTime, uint16_t* pMilli) {
  int h = 0, m = 0, s = 0;
  if (pPieceEnd - p >= 8 && ClockWord(p, &h, &m, &s)) {
    p += 8;
  } else if ((p = ClockBytes(p, &h, &m, &s)) == nullptr) {
    return nullptr;
  }
  if (h > 23 || m > 59 || s > 59) return nullptr;
  int nMilli = 0;
  if (*p == '.') {
    static const int kPlace[] = {100, 10, 1, 0, 0, 0, 0, 0, 0};
    int k = 0;
    for (++p; IsDigit(*p); ++p, ++k) {
      if (k == 9) return nullptr;
      nMilli += (*p - '0') * kPlace[k];
    }
    if (k == 0) return nullptr;
  }
  *pTime = h * 10000 + m * 100 + s;
  *pMilli = static_cast<uint16_t>(nMilli);
  return p;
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

// The place of the lowest bit set.
int LowestBit(unsigned bits) {
#if defined(__GNUC__)
  return __builtin_ctz(bits);
#else
  int n = 0;
  for (; (bits & 1u) == 0; bits >>= 1) ++n;
  return n;
#endif
}

}  // namespace

const char* TickReader::DateAt(const char* p, Tick* pTick) {
  if (!m_dateWords.At(p, m_pEnd)) return nullptr;
  pTick->nDate = m_nDate;
  return p + m_dateWords.n;
}

const char* TickReader::TimeAt(const char* p, Tick* pTick) {
  return ClockAt(p, m_pEnd, &pTick->nTime, &pTick->nMilli);
}

const char* TickReader::SymbolAt(const char* p, Tick* pTick) {
  if (!m_symbolWords.At(p, m_pEnd)) return nullptr;
  pTick->nSymbol = m_nLastSymbol;
  return p + m_symbolWords.n;
}

const char* TickReader::PriceAt(const char* p, Tick* pTick) {
  return PriceDigits(p, m_session.symbols[pTick->nSymbol].kit.nDP, m_cSeparator != ',',
                     &pTick->nRaw);
}

void TickReader::SetUpFast() {
  static_assert(ColumnsComeAfterWhatTheyTake(), "a column's read takes one that is read later");
  m_bFastSetUp = true;
  m_nFastColumns = 0;
  m_fastKept = 0;
  KnowSymbolWords();
  for (std::string_view& field : m_fastFields) field = std::string_view();
  // The separator must be none of a value's own characters.
  if (m_options.bGeneralRowsOnly || m_cSeparator == 0 || strchr(",;\t|", m_cSeparator) == nullptr) {
    return;
  }
  m_bFastUsual = m_header.empty() ||
                 (m_header.size() >= kUsualFewest && m_header.size() <= std::size(kUsualOrder) &&
                  std::equal(m_header.begin(), m_header.end(), std::begin(kUsualOrder)));
  if (m_bFastUsual) {
    m_nFastColumns = m_header.empty() ? std::size(kUsualOrder) : m_header.size();
    m_nFastFewest = m_header.empty() ? kUsualFewest : m_header.size();
    return;
  }
  if (m_header.size() > kFastFields ||
      std::find(m_header.begin(), m_header.end(), DATETIME) != m_header.end()) {
    return;
  }
  unsigned read = 0;  // the columns read by the field before
  for (size_t i = 0; i < m_header.size(); ++i) {
    const Column column = m_header[i];
    m_fastColumns[i] = column == OTHER ? nullptr : &kColumns[column];
    if (column == OTHER) continue;
    const Column after = kColumns[column].after;
    if (after != OTHER && (read & 1u << after) == 0 &&
        std::find(m_header.begin(), m_header.end(), after) != m_header.end()) {
      m_fastKept |= 1u << column;
    } else {
      read |= 1u << column;
    }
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

// Inlined into FastFields: with the usual columns, pRule is known when compiled, and so the
// calls it makes.
inline const char* TickReader::FastField(const ColumnRule* pRule, const char* p, Tick* pTick) {
  if (pRule == nullptr) return FastScan(p);
  if (pRule->at != nullptr) {
    const char* pEnd = (this->*pRule->at)(p, pTick);
    if (pEnd != nullptr) return pEnd;
  }
  const char* pEnd = FastScan(p);
  if (pEnd == p) return pRule->bNeeded ? nullptr : pEnd;
  return (this->*pRule->parse)(std::string_view(p, pEnd - p), pTick) ? pEnd : nullptr;
}

template <bool kUsual>
bool TickReader::FastFields(const char* p, const char** ppEol, Tick* pTick) {
  const char cSeparator = m_cSeparator;
  const size_t nColumns = kUsual ? std::size(kUsualOrder) : m_nFastColumns;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (size_t i = 0; i < nColumns; ++i) {
    while (IsBlank(*p)) ++p;
    const ColumnRule* pRule = kUsual ? &kColumns[kUsualOrder[i]] : m_fastColumns[i];
    const unsigned bit = kUsual || pRule == nullptr ? 0 : 1u << (pRule - kColumns);
    const char* pEnd = (m_fastKept & bit) != 0 ? FastScan(p) : FastField(pRule, p, pTick);
    if (pEnd == nullptr) return false;
    if ((m_fastKept & bit) != 0) m_fastFields[pRule - kColumns] = {p, size_t(pEnd - p)};
    for (p = pEnd; IsBlank(*p);) ++p;
    if (*p == '\n') {
      *ppEol = p;
      return i + 1 >= m_nFastFewest;
    }
    if (*p != cSeparator || i + 1 == m_nFastColumns) return false;
    ++p;
  }
  return false;
}

bool TickReader::FastParseKept(Tick* pTick) {
  for (unsigned kept = m_fastKept; kept != 0; kept &= kept - 1) {
    const int c = LowestBit(kept);
    const std::string_view s = m_fastFields[c];
    if (FastField(&kColumns[c], s.data(), pTick) != s.data() + s.size()) return false;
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
  tick.nLine = m_nLine;
  const char* pEol = nullptr;
  const bool bRead = m_bFastUsual ? FastFields<true>(p, &pEol, &tick)
                                  : FastFields<false>(p, &pEol, &tick) &&
                                        (m_fastKept == 0 || FastParseKept(&tick));
  if (!bRead || GoesBack(tick) || !SetSecond(&tick)) {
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
