// Dates, times and prices of tick rows read exactly, a file's separator found from its first
// row, and the separator a command line names.
#include "host/ocohost/inputs/tick_fields.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

namespace {

// n digits at p as a number, or -1.
int Digits(const char* p, int n) {
  // Reads exactly n bytes with no bound check, so the caller makes sure they exist. Signs and
  // blanks give -1, which the callers' range checks then refuse along with other bad values.
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

namespace {

// Whether y-m-d is a day of the years a date may have.
bool IsRealDay(int y, int m, int d) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1971 || y > 2999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool bLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m != 2 || d != 29 || bLeap;
}

}  // namespace

bool ParseDate(std::string_view s, int* pDate) {
  if (s.size() < 8 || s.size() > 10 || (s[4] != '-' && s[4] != '/')) return false;
  // Spreadsheets write 2024/1/2: the month and the day may have one digit.
  const size_t nSecond = s.find(s[4], 5);
  if (nSecond == std::string_view::npos || nSecond < 6 || nSecond > 7 || s.size() - nSecond < 2 ||
      s.size() - nSecond > 3) {
    return false;
  }
  const int y = Digits(s.data(), 4), m = Digits(s.data() + 5, static_cast<int>(nSecond - 5));
  const int d = Digits(s.data() + nSecond + 1, static_cast<int>(s.size() - nSecond - 1));
  if (!IsRealDay(y, m, d)) return false;
  *pDate = y * 10000 + m * 100 + d;
  return true;
}

// Works from the end of the text and shortens the caller's view when an offset is found, so that
// ParseTime can read what remains. 09:30:00-05:00 becomes 09:30:00 with -300 minutes.
bool SplitOffset(std::string_view* pTime, bool* pHave, int* pMinutes) {
  std::string_view& s = *pTime;
  *pHave = false;
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) {
    s.remove_suffix(1);
    *pHave = true;
    *pMinutes = 0;
    return true;
  }
  // The scan stops one past the last sign, or at 0 when there is none.
  size_t nSign = s.size();
  while (nSign > 0 && s[nSign - 1] != '+' && s[nSign - 1] != '-') --nSign;
  // A sign within the first four characters cannot follow a time, so the text is left as it is for
  // ParseTime to judge. After the test nSign is the index of the sign itself.
  if (nSign-- < 5) return true;
  std::string_view offset = s.substr(nSign + 1);
  // The hour starts at -1 so that an offset of any other length or shape fails the range check
  // below.
  int h = -1, m = 0;
  if (offset.size() == 2) {
    h = Digits(offset.data(), 2);
  } else if (offset.size() == 4) {
    h = Digits(offset.data(), 2), m = Digits(offset.data() + 2, 2);
  } else if (offset.size() == 5 && offset[2] == ':') {
    h = Digits(offset.data(), 2), m = Digits(offset.data() + 3, 2);
  }
  if (h < 0 || h > 14 || m < 0 || m > 59) return false;
  *pMinutes = (s[nSign] == '-' ? -1 : 1) * (h * 60 + m);
  *pHave = true;
  s = s.substr(0, nSign);
  return true;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end of the year, where it shifts
  // no other month.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // The day of the year from March 1: for January 1 it is (153 * 10 + 2) / 5 + 0 = 306.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days, and 719468 is the count for 1970-01-01: 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

int CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // The corrections take out the leap days before the division by 365, so the last day of a leap
  // year does not spill into the next year.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the previous March-based year, hence the one added back.
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return y * 10000 + m * 100 + d;
}

// Seconds since 1970 on the session's clock (UTC+8) as yyyymmdd and HHMMSS; false outside the
// years a date may have.
bool FromSessionSeconds(long long t, int* pDate, int* pTime) {
  // Division rounds toward zero, so moments before 1970 are shifted to round down: t = -1 gives
  // day -1 and second 86399, which is 23:59:59.
  const long long nDay = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  const long long nSecond = t - nDay * 86400;
  const int nDate = CivilFromDays(nDay);
  // The outputs are written after this check, so a false return leaves the caller's values alone.
  if (nDate < 19710101 || nDate > 29991231) return false;
  *pDate = nDate;
  *pTime = static_cast<int>(nSecond / 3600 * 10000 + nSecond / 60 % 60 * 100 + nSecond % 60);
  return true;
}

const int kSessionOffsetMinutes = 8 * 60;

}  // namespace

bool ToSessionTime(int nOffsetMinutes, int* pDate, int* pTime) {
  // Already on the session's clock: neither the conversion nor its range check is needed.
  if (nOffsetMinutes == kSessionOffsetMinutes) return true;
  // Goes through seconds so that a shift past midnight carries into the day, month and year. At
  // -300 minutes 09:30:00 gains (480 + 300) * 60 = 46800 seconds and becomes 22:30:00. Offsets are
  // whole minutes, so milliseconds stay valid.
  const long long t = DaysFromCivil(*pDate / 10000, *pDate / 100 % 100, *pDate % 100) * 86400 +
                      *pTime / 10000 * 3600 + *pTime / 100 % 100 * 60 + *pTime % 100 +
                      (kSessionOffsetMinutes - nOffsetMinutes) * 60LL;
  return FromSessionSeconds(t, pDate, pTime);
}

bool IsEpochText(std::string_view s) {
  size_t nDigits = 0;
  bool bPoint = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      // Digits after the point do not count, so .5 is no epoch while 5. is one. A sign, a colon or
      // a dash ends the test, which keeps written dates apart from numbers.
      nDigits += bPoint ? 0 : 1;
    } else if (c == '.' && !bPoint) {
      bPoint = true;
    } else {
      return false;
    }
  }
  return nDigits > 0;
}

bool ParseEpoch(std::string_view s, int* pDate, int* pTime, uint16_t* pMilli) {
  // The end of the whole part: the point, or the end of the text when there is none.
  const size_t nPoint = std::min(s.find('.'), s.size());
  if (!IsEpochText(s) || nPoint > 19) return false;
  long long v = 0;
  for (size_t i = 0; i < nPoint; ++i) {
    // Checked before the multiplication, since a signed overflow would be undefined; 19 digits can
    // exceed the range.
    if (v > (LLONG_MAX - 9) / 10) return false;
    v = v * 10 + (s[i] - '0');
  }
  // The unit from the magnitude: each covers 1970 to the year 5138, so none is taken for another.
  const long long nPerSecond = v < 100000000000LL         ? 1
                               : v < 100000000000000LL    ? 1000
                               : v < 100000000000000000LL ? 1000000
                                                          : 1000000000;
  // What is left below a second, cut to milliseconds rather than rounded: 1704067200123456 is
  // taken as microseconds, and 123456 * 1000 / 1000000 gives 123.
  long long nMilli = v % nPerSecond * 1000 / nPerSecond;
  if (nPerSecond == 1) {
    // The first three decimals weigh 100, 10 and 1, so .5 is 500 ms. Further digits are dropped
    // once k reaches 0.
    for (size_t i = nPoint + 1, k = 100; i < s.size() && k > 0; ++i, k /= 10) {
      nMilli += (s[i] - '0') * static_cast<long long>(k);
    }
  } else if (nPoint + 1 < s.size()) {
    for (size_t i = nPoint + 1; i < s.size(); ++i) {
      if (s[i] != '0') return false;  // a fraction of a millisecond or less: not a stamp
    }
  }
  // Moving to UTC+8 before the split lets the date change with the hour: 1704067200 is 2024-01-01
  // 00:00:00 UTC and comes out as 08:00:00 of that day.
  if (!FromSessionSeconds(v / nPerSecond + kSessionOffsetMinutes * 60, pDate, pTime)) return false;
  *pMilli = static_cast<uint16_t>(nMilli);
  return true;
}

namespace {

// A time's rest after its seconds: nothing, or a point and one to nine digits, read to the
// millisecond; -1 when it is anything else.
int FractionMilli(std::string_view rest) {
  if (rest.empty()) return 0;
  if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10) return -1;
  int nMilli = 0;
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return -1;
    if (i <= 3) nMilli += (rest[i] - '0') * (i == 1 ? 100 : i == 2 ? 10 : 1);
  }
  return nMilli;
}

}  // namespace

bool ParseTime(std::string_view s, int* pTime, uint16_t* pMilli) {
  const size_t nHour = s.size() > 1 && s[1] == ':' ? 1 : 2;
  if (s.size() < nHour + 6 || s[nHour] != ':' || s[nHour + 3] != ':') return false;
  const int h = Digits(s.data(), static_cast<int>(nHour));
  const int m = Digits(s.data() + nHour + 1, 2), sec = Digits(s.data() + nHour + 4, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  const int nMilli = FractionMilli(s.substr(nHour + 6));
  if (nMilli < 0) return false;
  *pTime = h * 10000 + m * 100 + sec;
  *pMilli = static_cast<uint16_t>(nMilli);
  return true;
}

namespace {

const long long kLargestRaw = 0x7FFFFFFFLL;

// v, in units of the symbol's last decimal, moved by the decimals past them (fRest, as a
// fraction of that unit) to the price within 1e-9 of the text; TOO_PRECISE when none is.
PriceResult RoundRest(double fRest, int nDP, long long* pV) {
  if (fRest <= 0.0) return PriceResult::OK;
  double fTolerance = 1e-9;
  for (int k = 0; k < nDP; ++k) fTolerance *= 10.0;
  if (fRest <= fTolerance) return PriceResult::OK;
  if (1.0 - fRest > fTolerance) return PriceResult::TOO_PRECISE;
  return ++*pV > kLargestRaw ? PriceResult::TOO_LARGE : PriceResult::OK;
}

}  // namespace

PriceResult ParsePrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw) {
  size_t i = 0;
  bool bNegative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
  long long v = 0;
  int nDigits = 0, nDecimals = 0;
  bool bPoint = false;
  // The decimals past the symbol's, as a fraction of its last unit: binary floating point
  // written out (98.10000000000008) leaves a little.
  double fRest = 0.0, fPlace = 0.1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '.' || (c == ',' && bDecimalComma)) && !bPoint) {
      bPoint = true;
    } else if (c < '0' || c > '9') {
      return PriceResult::NOT_A_NUMBER;
    } else {
      ++nDigits;
      if (bPoint && ++nDecimals > nDP) {
        fRest += (c - '0') * fPlace;
        fPlace /= 10.0;
        continue;
      }
      v = v * 10 + (c - '0');
      if (v > kLargestRaw) return PriceResult::TOO_LARGE;
    }
  }
  if (nDigits == 0) return PriceResult::NOT_A_NUMBER;
  for (int k = nDecimals < nDP ? nDecimals : nDP; k < nDP; ++k) {
    v *= 10;
    if (v > kLargestRaw) return PriceResult::TOO_LARGE;
  }
  const PriceResult result = RoundRest(fRest, nDP, &v);
  if (result != PriceResult::OK) return result;
  *pRaw = static_cast<int>(bNegative ? -v : v);
  return PriceResult::OK;
}

std::string ClockText(int nTime, int nMilli) {
  char sz[24];
  if (nMilli != 0) {
    snprintf(sz, sizeof sz, "%02d:%02d:%02d.%03d", nTime / 10000, nTime / 100 % 100, nTime % 100,
             nMilli);
  } else {
    snprintf(sz, sizeof sz, "%02d:%02d:%02d", nTime / 10000, nTime / 100 % 100, nTime % 100);
  }
  return sz;
}

char FindSeparator(const char* p, const char* pEnd) {
  while (p < pEnd) {
    const char* pEol = static_cast<const char*>(memchr(p, '\n', pEnd - p));
    if (pEol == nullptr) pEol = pEnd;
    const char* q = p;
    while (q < pEol && (*q == ' ' || *q == '\r')) ++q;
    // Blank lines and lines starting with # are passed over, so the first line with content
    // decides.
    if (q < pEol && *q != '#') {
      int n[3] = {0, 0, 0};
      bool bQuoted = false;
      for (; q < pEol; ++q) {
        // A doubled quote inside a quoted field flips this twice and leaves the state as it was.
        if (*q == '"') bQuoted = !bQuoted;
        if (bQuoted) continue;
        n[0] += *q == ',';
        n[1] += *q == ';';
        n[2] += *q == '\t';
      }
      // The first of equal counts wins, so a tie goes to comma, then semicolon, then tab.
      const int nBest = static_cast<int>(std::max_element(n, n + 3) - n);
      return n[nBest] == 0 ? ',' : ",;\t"[nBest];
    }
    p = pEol + 1;
  }
  return ',';
}

bool SeparatorFromText(const std::string& strText, char* pcSeparator) {
  static const struct {
    const char* pszName;
    char c;
  } kNames[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}, {"\\t", '\t'}};
  for (const auto& name : kNames) {
    if (strText == name.pszName) {
      *pcSeparator = name.c;
      return true;
    }
  }
  // Any other single character is accepted except a quote, a blank or a line end. strchr also
  // finds the terminating zero, so a zero byte is refused too.
  if (strText.size() != 1 || strchr("\" \r\n", strText[0]) != nullptr) return false;
  *pcSeparator = strText[0];
  return true;
}

}  // namespace ocohost
