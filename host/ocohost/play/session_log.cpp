#include "host/ocohost/play/session_log.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <charconv>

#include "host/ocohost/os/os.h"
#include "host/ocohost/events/timeline.h"

namespace ocohost {

namespace {

uint64_t Word(const char* p) {
  uint64_t w;
  memcpy(&w, p, 8);
  return w;
}

bool IsAscii(const char* p, size_t n) {
  // Sixteen bytes a step, the last word read where it ends: a line is a hundred or two.
  if (n < 8) {
    unsigned nHigh = 0;
    for (size_t i = 0; i < n; ++i) nHigh |= static_cast<unsigned char>(p[i]);
    return (nHigh & 0x80) == 0;
  }
  uint64_t a = Word(p + n - 8), b = 0;
  for (size_t i = 0; i + 16 <= n; i += 16) {
    a |= Word(p + i);
    b |= Word(p + i + 8);
  }
  if (n % 16 >= 8) a |= Word(p + n / 16 * 16);
  return ((a | b) & 0x8080808080808080ull) == 0;
}

}  // namespace

SessionLog::SessionLog(std::ostream* pFile, bool bDates) : m_pFile(pFile), m_bDates(bDates) {
  if (m_pFile == nullptr) return;
  m_strLine = std::string("# ocohost: the plug-in's log, times in ") + SessionTimeZone() + "\n";
  m_nLine = m_strLine.size();
}

void SessionLog::Write(int nLevel, CString* pText) {
  ++m_nLines;
  if (m_pFile == nullptr || pText == nullptr) return;
  const __time64_t t = AfxGetCurrentTime64();
  if (t != m_tClock) {
    m_tClock = t;
    m_strClock = SessionTime(t, m_bDates) + ' ';
  }
  // The level and its blank; one digit but for a level no plug-in writes.
  char szLevel[16];
  size_t nLevelText = 1;
  if (nLevel >= 0 && nLevel <= 9) {
    szLevel[0] = static_cast<char>('0' + nLevel);
  } else {
    nLevelText = static_cast<size_t>(
        std::to_chars(szLevel, szLevel + sizeof szLevel - 1, nLevel).ptr - szLevel);
  }
  szLevel[nLevelText++] = ' ';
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
  const size_t nLine = m_strClock.size() + nLevelText + nText + 1;
  if (m_strLine.size() < m_nLine + nLine) m_strLine.resize(m_nLine + std::max(kPiece, nLine));
  char* p = &m_strLine[m_nLine];
  memcpy(p, m_strClock.data(), m_strClock.size());
  p += m_strClock.size();
  for (size_t i = 0; i < nLevelText; ++i) *p++ = szLevel[i];
  memcpy(p, pszText, nText);
  p[nText] = '\n';
  m_nLine += nLine;
  if (m_nLine >= kPiece) {
    m_pFile->write(m_strLine.data(), static_cast<std::streamsize>(m_nLine));
    m_nLine = 0;
  }
}

bool SessionLog::Flush() {
  if (m_pFile == nullptr) return true;
  if (m_nLine > 0) m_pFile->write(m_strLine.data(), static_cast<std::streamsize>(m_nLine));
  m_nLine = 0;
  return static_cast<bool>(*m_pFile);
}

}  // namespace ocohost
