#include "platform/afx/clock.h"

#include <mutex>

namespace {

std::mutex g_clockMutex;
bool g_bOverride = false;
__time64_t g_tOverride = 0;

}  // namespace

CTime WINAPI CTime::GetCurrentTime() noexcept {
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_bOverride) return CTime(g_tOverride);
  }
  return CTime(AfxGetSystemTime64());
}

__time64_t AfxGetCurrentTime64() { return CTime::GetCurrentTime().GetTime(); }

__time64_t AfxGetSystemTime64() { return _time64(nullptr); }

void AfxSetClockOverride(__time64_t t) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_bOverride = true;
  g_tOverride = t;
}

void AfxClearClockOverride() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_bOverride = false;
}

bool AfxLocalTime64(__time64_t t, struct tm* ptm) {
  return ptm != nullptr && _localtime64_s(ptm, &t) == 0;
}

__time64_t AfxMakeTime64(struct tm* ptm) { return ptm == nullptr ? -1 : _mktime64(ptm); }

size_t AfxFormatTime(char* buf, size_t n, const char* fmt, const struct tm* ptm) {
  if (buf == nullptr || n == 0) return 0;
  size_t r = strftime(buf, n, fmt, ptm);
  if (r == 0) buf[0] = '\0';
  return r;
}
