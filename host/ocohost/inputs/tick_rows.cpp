// Tick files split into rows of fields, as RFC 4180 quotes them: a piece of the file at a time,
// blank lines and # comments passed over.
#include "host/ocohost/inputs/tick_reader.h"

#include <string.h>

#include "host/ocohost/inputs/tick_fields.h"

namespace ocohost {

namespace {

// Whether a line of n bytes, the last of them cLast, is longer than the bound once its line end
// ("\r\n" or "\n") is left out.
bool OverBound(size_t n, char cLast) {
  return n > kMaxTickLine && !(n == kMaxTickLine + 1 && cLast == '\r');
}

// Whether the line from p to its end pEol can be split at once: no quotes, and within the bound.
bool IsPlainLine(const char* p, const char* pEol) {
  return memchr(p, '"', pEol - p) == nullptr && (p == pEol || !OverBound(pEol - p, pEol[-1]));
}

}  // namespace

bool TickReader::Fill() {
  KeepMomentFirst();
  do {
    if (!m_pSource->Next(&m_p, &m_pEnd)) return false;
    m_nLine += m_pSource->SkippedLines();
    if (m_bFirstPiece) {
      m_bFirstPiece = false;
      if (m_pEnd - m_p >= 3 && memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
      m_cSeparator = m_options.cSeparator != 0 ? m_options.cSeparator : FindSeparator(m_p, m_pEnd);
      m_columns.SetSeparator(m_cSeparator);
    }
  } while (m_p == m_pEnd);
  return true;
}

void TickReader::EndField(Row* pRow, size_t nKeep) {
  std::string& str = pRow->strText;
  const size_t nStart = pRow->ends.empty() ? 0 : pRow->ends.back();
  size_t n = str.size();
  while (n > nKeep && n > nStart && IsBlank(str[n - 1])) --n;
  str.resize(n);
  pRow->ends.push_back(n);
}

// The usual line, whole in the piece and without quotes, split at once; false leaves the line to
// the byte-by-byte reader below, which gives the same fields.
bool TickReader::SplitPlainLine(Row* pRow, bool* pbRow) {
  const char* pEol = static_cast<const char*>(memchr(m_p, '\n', m_pEnd - m_p));
  if (pEol == nullptr || !IsPlainLine(m_p, pEol)) return false;
  const char cSeparator = m_cSeparator;
  // IsBlank with the separator in a register.
  const bool bTabBlank = cSeparator != '\t';
  auto blank = [bTabBlank](char c) { return c == ' ' || c == '\r' || (c == '\t' && bTabBlank); };
  const char* p = m_p;
  while (p < pEol && blank(*p)) ++p;
  *pbRow = p < pEol && *p != '#';
  if (*pbRow) {
    pRow->nLine = m_nLine;
    while (true) {
      while (p < pEol && *p != cSeparator && blank(*p)) ++p;
      const char* pField = p;
      while (p < pEol && *p != cSeparator) ++p;
      const char* pTrim = p;
      while (pTrim > pField && blank(pTrim[-1])) --pTrim;
      pRow->fields.emplace_back(pField, pTrim - pField);
      if (p == pEol) break;
      ++p;
    }
  }
  m_p = pEol + 1;
  ++m_nLine;
  return true;
}

namespace {

// The fields of a row put together byte by byte, once it is whole (strText moves no more).
void ViewFields(Row* pRow) {
  size_t nStart = 0;
  for (size_t nEnd : pRow->ends) {
    pRow->fields.emplace_back(pRow->strText.data() + nStart, nEnd - nStart);
    nStart = nEnd;
  }
}

}  // namespace

TickReader::NextResult TickReader::NextRow(Row* pRow) {
  pRow->strText.clear();
  pRow->ends.clear();
  pRow->fields.clear();
  bool bRow = false;
  while ((m_p != m_pEnd || Fill()) && SplitPlainLine(pRow, &bRow)) {
    if (bRow) return NextResult::ROW;
  }
  // The line is counted as it comes and refused at the first byte past the bound, so that a
  // line without end is never held whole.
  Scan scan;
  size_t nLineBytes = 0;
  while (true) {
    if (m_p == m_pEnd && !Fill()) return EndOfText(scan, pRow);
    const char c = *m_p++;
    if (c != '\n') {
      if (OverBound(++nLineBytes, c)) {
        Fail(m_nLine, "", "the line is longer than " + std::to_string(kMaxTickLine) + " bytes");
        return NextResult::FAILED;
      }
      if (!ScanByte(c, &scan, pRow)) return NextResult::FAILED;
      continue;
    }
    ++m_nLine;
    nLineBytes = 0;
    if (scan.state == QUOTED) {
      if (pRow->strText.size() >= kMaxTickLine) {
        Fail(scan.nQuoteLine, "",
             "the quote opened here is not closed within " + std::to_string(kMaxTickLine) +
                 " bytes");
        return NextResult::FAILED;
      }
      pRow->strText += c;
    } else if (scan.state == RECORD_START || scan.state == COMMENT) {
      scan.state = RECORD_START;
    } else {
      EndField(pRow, scan.nKeep);
      ViewFields(pRow);
      return NextResult::ROW;
    }
  }
}

TickReader::NextResult TickReader::EndOfText(const Scan& scan, Row* pRow) {
  switch (scan.state) {
    case RECORD_START:
    case COMMENT:
      return NextResult::END;
    case QUOTED:
      Fail(scan.nQuoteLine, "", "the quote opened here is never closed");
      return NextResult::FAILED;
    default:
      EndField(pRow, scan.nKeep);
      ViewFields(pRow);
      return NextResult::ROW;
  }
}

// The states of RFC 4180's grammar, one case each: read as a table, it stays whole.
bool TickReader::ScanByte(char c, Scan* pScan, Row* pRow) {
  State& state = pScan->state;
  switch (state) {
    case RECORD_START:
      if (IsBlank(c)) break;
      if (c == '#') {
        state = COMMENT;
        break;
      }
      pRow->nLine = m_nLine;
      state = FIELD_START;
      [[fallthrough]];
    case FIELD_START:
      if (c == m_cSeparator) {
        EndField(pRow, pScan->nKeep);
      } else if (c == '"') {
        state = QUOTED;
        pScan->nQuoteLine = m_nLine;
      } else if (!IsBlank(c)) {
        pRow->strText += c;
        state = UNQUOTED;
      }
      break;
    case COMMENT:
      break;
    case UNQUOTED:
      if (c == m_cSeparator) {
        EndField(pRow, pScan->nKeep);
        state = FIELD_START;
      } else {
        pRow->strText += c;
      }
      break;
    case QUOTED:
      if (c == '"') {
        state = QUOTE_SEEN;
      } else {
        pRow->strText += c;
      }
      break;
    case QUOTE_SEEN:
      if (c == '"') {
        pRow->strText += c;
        state = QUOTED;
        break;
      }
      pScan->nKeep = pRow->strText.size();
      state = AFTER_QUOTE;
      [[fallthrough]];
    case AFTER_QUOTE:
      if (c == m_cSeparator) {
        EndField(pRow, pScan->nKeep);
        state = FIELD_START;
      } else if (!IsBlank(c)) {
        return Fail(m_nLine, "", "a quoted field goes on after its closing quote");
      }
      break;
  }
  return true;
}

}  // namespace ocohost
