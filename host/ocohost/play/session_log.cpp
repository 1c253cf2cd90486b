#include "host/ocohost/play/session_log.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <charconv>

#include "host/ocohost/os/os.h"
#include "host/ocohost/events/timeline.h"

namespace ocohost {

namespace {

bool IsAscii(const char* p, size_t n) {
  // Eight bytes at a time: a line is a hundred or two.
  uint64_t nHigh = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    nHigh |= w;
  }
  for (; i < n; ++i) nHigh |= static_cast<unsigned char>(p[i]);
  return (nHigh & 0x8080808080808080ull) == 0;
}

}  // namespace

void SessionLog::Write(int nLevel, CString* pText) {
  ++m_nLines;
  if (m_pFile == nullptr || pText == nullptr) return;
  const __time64_t t = AfxGetCurrentTime64();
  if (t != m_tClock) {
    m_tClock = t;
    m_strClock = SessionTime(t);
  }
  char szLevel[16];
  const std::to_chars_result level = std::to_chars(szLevel, szLevel + sizeof szLevel, nLevel);
  const size_t nLevelText = static_cast<size_t>(level.ptr - szLevel);
  const char* pszText = pText->GetString();
  size_t nText = static_cast<size_t>(pText->GetLength());
  // CP950 is ASCII below 0x80: such a line is its own UTF-8.
  std::string strConverted;
  if (!IsAscii(pszText, nText)) {
    strConverted = Cp950ToUtf8(std::string(pszText, nText));
    pszText = strConverted.data();
    nText = strConverted.size();
  }
  // The line put together in place, after the ones kept.
  const size_t nLine = m_strClock.size() + nLevelText + nText + 3;
  if (m_strLine.size() < m_nLine + nLine) m_strLine.resize(kPiece + std::max(kPiece, nLine));
  char* p = &m_strLine[m_nLine];
  memcpy(p, m_strClock.data(), m_strClock.size());
  p += m_strClock.size();
  *p++ = ' ';
  memcpy(p, szLevel, nLevelText);
  p += nLevelText;
  *p++ = ' ';
  memcpy(p, pszText, nText);
  p[nText] = '\n';
  m_nLine += nLine;
  if (m_nLine >= kPiece) WritePieces();
}

void SessionLog::WritePieces() {
  size_t nDone = 0;
  for (; m_nLine - nDone >= kPiece; nDone += kPiece) {
    m_pFile->write(m_strLine.data() + nDone, static_cast<std::streamsize>(kPiece));
  }
  m_nLine -= nDone;
  memmove(&m_strLine[0], m_strLine.data() + nDone, m_nLine);
}

bool SessionLog::Flush() {
  if (m_pFile == nullptr) return true;
  if (m_nLine > 0) m_pFile->write(m_strLine.data(), static_cast<std::streamsize>(m_nLine));
  m_nLine = 0;
  return static_cast<bool>(*m_pFile);
}

}  // namespace ocohost
