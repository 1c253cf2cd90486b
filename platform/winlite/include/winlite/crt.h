// The Microsoft C runtime's 64-bit time functions, which <time.h> declares on Windows: the
// plug-in and the framework stand-in call them as they are.
//
// Implemented over the POSIX functions with the process's TZ, and limited to the Windows runtime's
// range, 1970-01-01 00:00:00 UTC to 3000-12-31 23:59:59 UTC, so that both targets give the same
// answers; outside it the conversions fail as the Windows runtime's do.
#ifndef WINLITE_CRT_H_
#define WINLITE_CRT_H_

#include <stdint.h>
#include <time.h>

typedef int64_t __time64_t;
typedef int errno_t;

// The system clock; also stored in *pt when pt is not null.
__time64_t _time64(__time64_t* pt);
// 0 and the local time of *pt in *ptm; EINVAL (*ptm unspecified) when either is null or *pt is
// out of range.
errno_t _localtime64_s(struct tm* ptm, const __time64_t* pt);
// The time of local *ptm (normalising *ptm as mktime does; tm_isdst as the caller sets it), or -1
// when ptm is null or the time is out of range.
__time64_t _mktime64(struct tm* ptm);

#endif  // WINLITE_CRT_H_
