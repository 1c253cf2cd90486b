#include "platform/afx/clock.h"

#include <atomic>
#include <limits>

namespace {

// The override and whether there is one in one word: a replay sets it every tick and the task
// reads it on every quote, so neither may take a lock.
constexpr __time64_t kNoOverride = std::numeric_limits<__time64_t>::min();
std::atomic<__time64_t> g_tOverride{kNoOverride};
static_assert(std::atomic<__time64_t>::is_always_lock_free);

}  // namespace

CTime WINAPI CTime::GetCurrentTime() noexcept {
  const __time64_t t = g_tOverride.load(std::memory_order_acquire);
  return CTime(t != kNoOverride ? t : AfxGetSystemTime64());
}

__time64_t AfxGetCurrentTime64() { return CTime::GetCurrentTime().GetTime(); }

__time64_t AfxGetSystemTime64() { return _time64(nullptr); }

void AfxSetClockOverride(__time64_t t) { g_tOverride.store(t, std::memory_order_release); }

void AfxClearClockOverride() { g_tOverride.store(kNoOverride, std::memory_order_release); }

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
