// The fields of a tick row as the files write them: dates, times, prices, and the separator a
// file's first row shows.
#ifndef HOST_OCOHOST_INPUTS_TICK_FIELDS_H_
#define HOST_OCOHOST_INPUTS_TICK_FIELDS_H_

#include <stdint.h>

#include <string>
#include <string_view>

namespace ocohost {

// Reads YYYY-MM-DD or YYYY/MM/DD (the month and the day of one digit or two) into *pDate as
// yyyymmdd; false, *pDate untouched, when it is no real day from 1971 to 2999.
bool ParseDate(std::string_view s, int* pDate);

// Cuts an ISO 8601 offset (Z, +08:00, +0800, +08, -05:00) off the end of *pTime, with *pHave
// and its minutes east of UTC; *pHave false when there is none. False when the text after the
// sign is no offset.
bool SplitOffset(std::string_view* pTime, bool* pHave, int* pMinutes);

// Moves a date and time at nOffsetMinutes east of UTC onto the session's clock (UTC+8); false,
// both untouched, when that leaves the years a date may have.
bool ToSessionTime(int nOffsetMinutes, int* pDate, int* pTime);

// Whether s is digits with an optional fraction: a moment as a number since 1970-01-01 UTC.
bool IsEpochText(std::string_view s);

// Reads such a number as a date, time and millisecond on the session's clock. Its unit comes
// from its magnitude: below 1e11 seconds (a fraction kept to the millisecond), below 1e14
// milliseconds, below 1e17 microseconds, else nanoseconds. False, the outputs untouched, when it
// is none or falls outside the years a date may have.
bool ParseEpoch(std::string_view s, int* pDate, int* pTime, uint16_t* pMilli);

// Reads H:MM:SS or HH:MM:SS with an optional fraction of up to nine digits as HHMMSS and its
// millisecond; false, both untouched, at anything else.
bool ParseTime(std::string_view s, int* pTime, uint16_t* pMilli);

enum class PriceResult { OK, NOT_A_NUMBER, TOO_PRECISE, TOO_LARGE };

// Reads the decimal text into *pRaw as an integer in units of 10^-nDP, exactly, or the nearest
// such value when the text is within 1e-9 of it (the noise of binary floating point written
// out); bDecimalComma reads 1,5 as 1.5. Anything but OK leaves *pRaw untouched.
PriceResult ParsePrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw);

// Returns HH:MM:SS, and .fff where there are milliseconds.
std::string ClockText(int nTime, int nMilli);

// Returns the separator of a file: the one of comma, semicolon and tab that its first row
// (outside quotes) holds most often; comma when it holds none.
char FindSeparator(const char* p, const char* pEnd);

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_FIELDS_H_
