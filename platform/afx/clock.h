// The framework's clock and local-time helpers.
//
// Every "now" goes through AfxGetCurrentTime64, which a test or a replaying host may pin with
// AfxSetClockOverride. Local time follows the process's TZ. Both targets accept the same range,
// that of the Windows C runtime: 1970-01-01 00:00:00 UTC to 3000-12-31 23:59:59 UTC; outside
// it the conversions fail on native builds too, so both give the same answers.
//
// Thread-safe: the override may be set and read from any thread.
#ifndef PLATFORM_AFX_CLOCK_H_
#define PLATFORM_AFX_CLOCK_H_

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#ifndef _WIN32
typedef int64_t __time64_t;
#endif

// Seconds since 1970-01-01 00:00 UTC: the override when one is set, else the system clock.
__time64_t AfxGetCurrentTime64();
// The system clock, whatever the override.
__time64_t AfxGetSystemTime64();
void AfxSetClockOverride(__time64_t t);
void AfxClearClockOverride();

// Fills *ptm with the local time of t and returns true; false (and *ptm unspecified) when t is
// out of range.
bool AfxLocalTime64(__time64_t t, struct tm* ptm);
// The time of local *ptm (normalising *ptm as mktime does; tm_isdst as the caller sets it), or
// -1 when it is out of range.
__time64_t AfxMakeTime64(struct tm* ptm);
// strftime: the number of bytes written without the terminator, 0 when buf is too small.
size_t AfxFormatTime(char* buf, size_t n, const char* fmt, const struct tm* ptm);

#endif  // PLATFORM_AFX_CLOCK_H_
