// Dates, times and prices of tick rows read exactly, a file's separator found from its first
// row, and the separator a command line names.
#include "host/ocohost/inputs/tick_fields.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

namespace {

// n digits at p as a number, or -1.
int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

bool ParseDate(std::string_view s, int* pDate) {
  if (s.size() != 10 || s[4] != s[7] || (s[4] != '-' && s[4] != '/')) return false;
  const int y = Digits(s.data(), 4), m = Digits(s.data() + 5, 2), d = Digits(s.data() + 8, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1971 || y > 2999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool bLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !bLeap) return false;
  *pDate = y * 10000 + m * 100 + d;
  return true;
}

bool ParseTime(std::string_view s, int* pTime, uint16_t* pMilli) {
  const size_t nHour = s.size() > 1 && s[1] == ':' ? 1 : 2;
  if (s.size() < nHour + 6 || s[nHour] != ':' || s[nHour + 3] != ':') return false;
  const int h = Digits(s.data(), static_cast<int>(nHour));
  const int m = Digits(s.data() + nHour + 1, 2), sec = Digits(s.data() + nHour + 4, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  int nMilli = 0;
  std::string_view rest = s.substr(nHour + 6);
  if (!rest.empty()) {
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10) return false;
    for (size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return false;
      if (i <= 3) nMilli += (rest[i] - '0') * (i == 1 ? 100 : i == 2 ? 10 : 1);
    }
  }
  *pTime = h * 10000 + m * 100 + sec;
  *pMilli = static_cast<uint16_t>(nMilli);
  return true;
}

PriceResult ParsePrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw) {
  size_t i = 0;
  bool bNegative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
  long long v = 0;
  int nDigits = 0, nDecimals = 0;
  bool bPoint = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '.' || (c == ',' && bDecimalComma)) && !bPoint) {
      bPoint = true;
    } else if (c >= '0' && c <= '9') {
      ++nDigits;
      if (bPoint) {
        if (++nDecimals > nDP) {
          if (c != '0') return PriceResult::TOO_PRECISE;
          continue;  // trailing zeros beyond the symbol's decimals say nothing
        }
      }
      v = v * 10 + (c - '0');
      if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
    } else {
      return PriceResult::NOT_A_NUMBER;
    }
  }
  if (nDigits == 0) return PriceResult::NOT_A_NUMBER;
  for (int k = nDecimals < nDP ? nDecimals : nDP; k < nDP; ++k) {
    v *= 10;
    if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
  }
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
    if (q < pEol && *q != '#') {
      int n[3] = {0, 0, 0};
      bool bQuoted = false;
      for (; q < pEol; ++q) {
        if (*q == '"') bQuoted = !bQuoted;
        if (bQuoted) continue;
        n[0] += *q == ',';
        n[1] += *q == ';';
        n[2] += *q == '\t';
      }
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
  if (strText.size() != 1 || strchr("\" \r\n", strText[0]) != nullptr) return false;
  *pcSeparator = strText[0];
  return true;
}

}  // namespace ocohost
