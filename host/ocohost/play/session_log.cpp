#include "host/ocohost/play/session_log.h"

#include <charconv>

#include "host/ocohost/os/os.h"
#include "host/ocohost/events/timeline.h"

namespace ocohost {

namespace {

bool IsAscii(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  }
  return true;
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
  m_strLine.assign(m_strClock);
  m_strLine += ' ';
  m_strLine.append(szLevel, level.ptr);
  m_strLine += ' ';
  const size_t nText = static_cast<size_t>(pText->GetLength());
  // CP950 is ASCII below 0x80: such a line is its own UTF-8.
  if (IsAscii(pText->GetString(), nText)) {
    m_strLine.append(pText->GetString(), nText);
  } else {
    m_strLine += Cp950ToUtf8(std::string(pText->GetString(), nText));
  }
  m_strLine += '\n';
  m_pFile->write(m_strLine.data(), static_cast<std::streamsize>(m_strLine.size()));
}

}  // namespace ocohost
