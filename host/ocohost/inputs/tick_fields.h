// The fields of a tick row as the files write them: dates, times, prices, and the separator a
// file's first row shows.
#ifndef HOST_OCOHOST_INPUTS_TICK_FIELDS_H_
#define HOST_OCOHOST_INPUTS_TICK_FIELDS_H_

#include <stdint.h>

#include <string>
#include <string_view>

namespace ocohost {

// YYYY-MM-DD or YYYY/MM/DD, a real day, as yyyymmdd.
bool ParseDate(std::string_view s, int* pDate);

// H:MM:SS or HH:MM:SS with an optional fraction of up to nine digits, read to the millisecond.
bool ParseTime(std::string_view s, int* pTime, uint16_t* pMilli);

enum class PriceResult { OK, NOT_A_NUMBER, TOO_PRECISE, TOO_LARGE };

// The decimal text as an integer in units of 10^-nDP, exactly; bDecimalComma reads 1,5 as 1.5.
PriceResult ParsePrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw);

// HH:MM:SS, and .fff where there are milliseconds.
std::string ClockText(int nTime, int nMilli);

// The separator of a file: the one of comma, semicolon and tab that its first row (outside
// quotes) holds most often; comma when it holds none.
char FindSeparator(const char* p, const char* pEnd);

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_FIELDS_H_
