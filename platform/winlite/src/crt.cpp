/*
 * Wraps the POSIX time calls; both conversions share InRange, while _time64 returns the clock
 * unchecked.
 */
#include <errno.h>

#include "winlite/crt.h"

namespace {

// The Windows C runtime's upper limit, 3000-12-31 23:59:59 UTC.
const __time64_t kMaxTime64 = 32535215999LL;

bool InRange(__time64_t t) { return t >= 0 && t <= kMaxTime64; }

}  // namespace

__time64_t _time64(__time64_t* pt) {
  const __time64_t t = static_cast<__time64_t>(time(nullptr));
  if (pt != nullptr) *pt = t;
  return t;
}

errno_t _localtime64_s(struct tm* ptm, const __time64_t* pt) {
  if (ptm == nullptr || pt == nullptr || !InRange(*pt)) return EINVAL;
  time_t tt = static_cast<time_t>(*pt);
  // Fails when a 32-bit time_t cannot hold the value.
  if (static_cast<__time64_t>(tt) != *pt) return EINVAL;
  return localtime_r(&tt, ptm) != nullptr ? 0 : EINVAL;
}

__time64_t _mktime64(struct tm* ptm) {
  if (ptm == nullptr) return -1;
  time_t tt = mktime(ptm);
  __time64_t t = static_cast<__time64_t>(tt);
  // mktime's own -1 is out of range too, so one test covers both failures.
  return InRange(t) ? t : -1;
}
