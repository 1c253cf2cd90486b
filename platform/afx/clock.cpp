#include "platform/afx/clock.h"

#include <mutex>

namespace {

std::mutex g_clockMutex;
bool g_bOverride = false;
__time64_t g_tOverride = 0;

}  // namespace

__time64_t AfxGetCurrentTime64() {
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_bOverride) return g_tOverride;
  }
  return AfxGetSystemTime64();
}

void AfxSetClockOverride(__time64_t t) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_bOverride = true;
  g_tOverride = t;
}

void AfxClearClockOverride() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_bOverride = false;
}

size_t AfxFormatTime(char* buf, size_t n, const char* fmt, const struct tm* ptm) {
  if (buf == nullptr || n == 0) return 0;
  size_t r = strftime(buf, n, fmt, ptm);
  if (r == 0) buf[0] = '\0';
  return r;
}
