// The usual tick rows split and read in one go, each field parsed where it lies in the file's
// piece; any row out of the ordinary is left to the general reader (tick_rows.cpp, TakeRow),
// which gives its tick or its message as it gives every other.
#include <string.h>

#include <algorithm>
#include <iterator>

#include "host/ocohost/inputs/tick_reader.h"

namespace ocohost {

namespace {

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

void TickReader::SetUpFast() {
  m_bFastSetUp = true;
  m_nFastColumns = 0;
  m_fastKept = 0;
  for (std::string_view& field : m_fastFields) field = std::string_view();
  // The separator must be none of a value's own characters.
  if (m_options.bGeneralRowsOnly || m_cSeparator == 0 || strchr(",;\t|", m_cSeparator) == nullptr) {
    return;
  }
  m_bFastUsual = m_header.empty() || (m_header.size() >= TickColumns::kUsualFewest &&
                                      m_header.size() <= std::size(TickColumns::kUsualOrder) &&
                                      std::equal(m_header.begin(), m_header.end(),
                                                 std::begin(TickColumns::kUsualOrder)));
  if (m_bFastUsual) {
    m_nFastColumns = m_header.empty() ? std::size(TickColumns::kUsualOrder) : m_header.size();
    m_nFastFewest = m_header.empty() ? TickColumns::kUsualFewest : m_header.size();
    return;
  }
  if (m_header.size() > kFastFields ||
      std::find(m_header.begin(), m_header.end(), DATETIME) != m_header.end()) {
    return;
  }
  unsigned read = 0;  // the columns of the fields before, read as they came
  for (size_t i = 0; i < m_header.size(); ++i) {
    const Column column = m_header[i];
    m_fastColumns[i] = column == OTHER ? nullptr : &TickColumns::kColumns[column];
    if (column == OTHER) continue;
    const Column after = TickColumns::kColumns[column].after;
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
inline const char* TickReader::FastField(const TickColumns::Rule* pRule, const char* p,
                                         Tick* pTick) {
  if (pRule == nullptr) return FastScan(p);
  if (pRule->at != nullptr) {
    const char* pEnd = (m_columns.*pRule->at)(p, m_pEnd, pTick);
    if (pEnd != nullptr) return pEnd;
  }
  const char* pEnd = FastScan(p);
  if (pEnd == p) return pRule->bNeeded ? nullptr : pEnd;
  return (m_columns.*pRule->parse)(std::string_view(p, pEnd - p), pTick) ? pEnd : nullptr;
}

// Inlined into each FastRow, as it was into the one FastRow there was.
template <bool kUsual>
inline bool TickReader::FastFields(const char* p, const char** ppEol, Tick* pTick) {
  const char cSeparator = m_cSeparator;
  const size_t nColumns = kUsual ? std::size(TickColumns::kUsualOrder) : m_nFastColumns;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (size_t i = 0; i < nColumns; ++i) {
    while (IsBlank(*p)) ++p;
    const TickColumns::Rule* pRule =
        kUsual ? &TickColumns::kColumns[TickColumns::kUsualOrder[i]] : m_fastColumns[i];
    const unsigned bit = kUsual || pRule == nullptr ? 0 : 1u << (pRule - TickColumns::kColumns);
    const bool bKept = (m_fastKept & bit) != 0;
    const char* pEnd = bKept ? FastScan(p) : FastField(pRule, p, pTick);
    if (pEnd == nullptr) return false;
    if (bKept) m_fastFields[pRule - TickColumns::kColumns] = {p, static_cast<size_t>(pEnd - p)};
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
    if (FastField(&TickColumns::kColumns[c], s.data(), pTick) != s.data() + s.size()) return false;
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
  KeepAsPrevious(tick);
  if (m_pArray != nullptr) {
    m_pArray->push_back(tick);
  } else {
    m_batch[m_nBatch] = tick;
    Take();
  }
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

template <bool kArray>
bool TickReader::FastRow() {
  const char* p = m_p;
  while (IsBlank(*p)) ++p;
  // Comments, blank lines and the end of the piece are NextRow's.
  if (*p == '#' || *p == '\n' || *p == '\0') return false;
  // Made in its place: a copy of a tick just written field by field waits for the fields to
  // reach the cache.
  Tick& tick = kArray ? m_pArray->emplace_back() : (m_batch[m_nBatch] = Tick{});
  tick.nLine = m_nLine;
  const char* pEol = nullptr;
  const bool bRead = m_bFastUsual ? FastFields<true>(p, &pEol, &tick)
                                  : FastFields<false>(p, &pEol, &tick) &&
                                        (m_fastKept == 0 || FastParseKept(&tick));
  // A line over the bound is NextRow's to refuse.
  if (!bRead || static_cast<size_t>(pEol - m_p) > kMaxTickLine || GoesBack(tick) ||
      !SetSecond(&tick)) {
    if (kArray) m_pArray->pop_back();
    return false;
  }
  // Most rows start a moment: their fields are wanted only when another row of it comes, and
  // only for a warning that someone reads.
  if (SameMoment(tick)) {
    if (m_options.pWarnings != nullptr) {
      SplitPlain(p, &m_lineFields);
      NoteDuplicate(m_lineFields.data(), m_lineFields.size(), false, m_nLine, tick);
    }
  } else {
    StartMoment(p);
  }
  KeepAsPrevious(tick);
  m_p = pEol + 1;
  ++m_nLine;
  return kArray || Take();
}

template bool TickReader::FastRow<true>();
template bool TickReader::FastRow<false>();

}  // namespace ocohost
