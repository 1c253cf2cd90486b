/*
 * Provides the system clock and the local-time conversions over the POSIX time functions, refusing
 * times outside 0 to kMaxTime64.
 */
#include "platform/afx/clock.h"

namespace {

// The Windows C runtime's upper limit, 3000-12-31 23:59:59 UTC.
const __time64_t kMaxTime64 = 32535215999LL;

bool InRange(__time64_t t) { return t >= 0 && t <= kMaxTime64; }

}  // namespace

__time64_t AfxGetSystemTime64() { return static_cast<__time64_t>(time(nullptr)); }

bool AfxLocalTime64(__time64_t t, struct tm* ptm) {
  if (ptm == nullptr || !InRange(t)) return false;
  time_t tt = static_cast<time_t>(t);
  if (static_cast<__time64_t>(tt) != t) return false;
  return localtime_r(&tt, ptm) != nullptr;
}

__time64_t AfxMakeTime64(struct tm* ptm) {
  if (ptm == nullptr) return -1;
  time_t tt = mktime(ptm);
  __time64_t t = static_cast<__time64_t>(tt);
  // mktime's -1 for failure is out of range too, so it and times before 1970 both come back as -1.
  return InRange(t) ? t : -1;
}
