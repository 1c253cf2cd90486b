// Tick files split into rows of fields, as RFC 4180 quotes them: a piece of the file at a time,
// blank lines and # comments passed over.
#include "host/ocohost/inputs/tick_reader.h"

#include <string.h>

#include "host/ocohost/inputs/tick_fields.h"

namespace ocohost {

bool TickReader::Fill() {
  do {
    if (!m_pSource->Next(&m_p, &m_pEnd)) return false;
    if (m_bFirstPiece) {
      m_bFirstPiece = false;
      if (m_pEnd - m_p >= 3 && memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
      m_cSeparator = m_options.cSeparator != 0 ? m_options.cSeparator : FindSeparator(m_p, m_pEnd);
    }
  } while (m_p == m_pEnd);
  return true;
}

bool TickReader::IsBlank(char c) const {
  return c == ' ' || c == '\r' || (c == '\t' && m_cSeparator != '\t');
}

void TickReader::EndField(Row* pRow, size_t nKeep) {
  std::string& str = pRow->strText;
  const size_t nStart = pRow->ends.empty() ? 0 : pRow->ends.back();
  size_t n = str.size();
  while (n > nKeep && n > nStart && IsBlank(str[n - 1])) --n;
  str.resize(n);
  pRow->ends.push_back(n);
}

TickReader::NextResult TickReader::NextRow(Row* pRow) {
  pRow->strText.clear();
  pRow->ends.clear();
  State state = RECORD_START;
  size_t nKeep = 0;  // the end of the last quoted part: blanks before it are the field's own
  int nQuoteLine = 0;
  while (true) {
    if (m_p == m_pEnd && !Fill()) {
      switch (state) {
        case RECORD_START:
        case COMMENT:
          return NextResult::END;
        case QUOTED:
          Fail(nQuoteLine, "", "the quote opened here is never closed");
          return NextResult::FAILED;
        default:
          EndField(pRow, nKeep);
          return NextResult::ROW;
      }
    }
    const char c = *m_p++;
    if (c == '\n') {
      ++m_nLine;
      if (state == QUOTED) {
        pRow->strText += c;
        continue;
      }
      if (state == RECORD_START || state == COMMENT) {
        state = RECORD_START;
        continue;
      }
      EndField(pRow, nKeep);
      return NextResult::ROW;
    }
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
          EndField(pRow, nKeep);
        } else if (c == '"') {
          state = QUOTED;
          nQuoteLine = m_nLine;
        } else if (!IsBlank(c)) {
          pRow->strText += c;
          state = UNQUOTED;
        }
        break;
      case COMMENT:
        break;
      case UNQUOTED:
        if (c == m_cSeparator) {
          EndField(pRow, nKeep);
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
        nKeep = pRow->strText.size();
        state = AFTER_QUOTE;
        [[fallthrough]];
      case AFTER_QUOTE:
        if (c == m_cSeparator) {
          EndField(pRow, nKeep);
          state = FIELD_START;
        } else if (!IsBlank(c)) {
          Fail(m_nLine, "", "a quoted field goes on after its closing quote");
          return NextResult::FAILED;
        }
        break;
    }
  }
}

}  // namespace ocohost
