// The framework's clock, and local-time helpers for the host.
//
// Every "now" goes through CTime::GetCurrentTime, which a test or a replaying host may pin with
// AfxSetClockOverride (the framework itself reads the system clock there). The local-time
// helpers wrap the C runtime's _localtime64_s, _mktime64 and strftime (winlite provides the first
// two on native builds, with the Windows runtime's range) for the host's own texts.
//
// Thread-safe: the override may be set and read from any thread.
#ifndef PLATFORM_AFX_CLOCK_H_
#define PLATFORM_AFX_CLOCK_H_

#include <stddef.h>
#include <time.h>

#include <windows.h>

// <windows.h> makes GetCurrentTime() GetTickCount(); the framework's headers take it back.
#undef GetCurrentTime

// A moment, seconds since 1970-01-01 00:00 UTC, as the framework's time class holds it.
class CTime {
 public:
  CTime() noexcept : m_time(0) {}
  CTime(__time64_t time) noexcept : m_time(time) {}

  // The override when one is set, else the system clock.
  static CTime WINAPI GetCurrentTime() noexcept;
  __time64_t GetTime() const noexcept { return m_time; }

 private:
  __time64_t m_time;
};

// CTime::GetCurrentTime().GetTime().
__time64_t AfxGetCurrentTime64();
// The system clock, whatever the override.
__time64_t AfxGetSystemTime64();
// Every "now" after it, on any thread, is t until the next override or AfxClearClockOverride,
// which gives the system clock back.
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
