// Ranges as typed, read as scaled integers so that the values keep the range's decimals, and the
// "K/N" of shards and workers.
#include "host/ocohost/sweep/sweep_grid.h"

#include <stdlib.h>

#include <algorithm>

#include "host/ocohost/sweep/sweep.h"

namespace ocohost {

namespace {

// A decimal text as an integer of 10^-nDecimals, or false.
bool Scaled(const std::string& str, int nDecimals, long long* pValue) {
  size_t i = 0;
  const bool bNegative = !str.empty() && str[0] == '-';
  if (bNegative) ++i;
  long long v = 0;
  int nDigits = 0, nFraction = -1;
  for (; i < str.size(); ++i) {
    if (str[i] == '.' && nFraction < 0) {
      nFraction = 0;
    } else if (str[i] >= '0' && str[i] <= '9') {
      if (nFraction >= 0 && ++nFraction > nDecimals) return false;
      if (++nDigits > 15) return false;
      v = v * 10 + (str[i] - '0');
    } else {
      return false;
    }
  }
  // Refuses texts without a single digit: "", "-" and ".".
  if (nDigits == 0) return false;
  // Pads to the common scale: with nDecimals 1, "100" becomes 1000 and "0.5" becomes 5.
  for (int k = std::max(nFraction, 0); k < nDecimals; ++k) v *= 10;
  *pValue = bNegative ? -v : v;
  return true;
}

// Counts whatever follows the first point, digits or not; Scaled refuses the bad characters later.
// "100." counts as 0.
int DecimalsOf(const std::string& str) {
  const size_t nPoint = str.find('.');
  return nPoint == std::string::npos ? 0 : static_cast<int>(str.size() - nPoint - 1);
}

// Undoes Scaled. Small values get leading zeros first: 5 with 2 decimals goes "5", "005", "0.05".
std::string FromScaled(long long v, int nDecimals) {
  std::string str = std::to_string(v < 0 ? -v : v);
  if (nDecimals > 0) {
    if (static_cast<int>(str.size()) <= nDecimals) {
      str.insert(0, static_cast<size_t>(nDecimals) + 1 - str.size(), '0');
    }
    str.insert(str.size() - nDecimals, ".");
  }
  return v < 0 ? "-" + str : str;
}

}  // namespace

std::vector<std::string> Split(const std::string& strText, char cSeparator) {
  std::vector<std::string> pieces;
  size_t nStart = 0;
  while (true) {
    const size_t n = strText.find(cSeparator, nStart);
    // At the last piece n is npos, so the length is far too large and substr cuts it at the end of
    // the text.
    pieces.push_back(strText.substr(nStart, n - nStart));
    if (n == std::string::npos) break;
    nStart = n + 1;
  }
  return pieces;
}

bool ParseShard(const std::string& str, long long* pK, long long* pN) {
  const size_t nSlash = str.find('/');
  if (nSlash == std::string::npos) return false;
  char* pEnd = nullptr;
  const long long k = strtoll(str.c_str(), &pEnd, 10);
  // The number must end exactly at the slash. "/8" passes here with k = 0 and is refused by k < 1
  // below.
  if (pEnd != str.c_str() + nSlash) return false;
  const long long n = strtoll(str.c_str() + nSlash + 1, &pEnd, 10);
  if (*pEnd != '\0' || n < 1 || k < 1 || k > n) return false;
  *pK = k;
  *pN = n;
  return true;
}

// 100:110:0.5 gets one decimal, so a = 1000, b = 1100 and step = 5: 21 values from "100.0" to
// "110.0". Integer steps keep the end from being missed by rounding.
bool ParseRange(const std::string& strText, bool bWhole, std::vector<std::string>* pValues,
                std::string* pError) {
  const std::vector<std::string> parts = Split(strText, ':');
  const char* pszForm = bWhole ? " (like 5:30:5)" : " (like 100:110:0.5)";
  if (parts.size() != 1 && parts.size() != 3) {
    *pError = "\"" + strText + "\" is no range A:B:STEP" + pszForm;
    return false;
  }
  int nDecimals = 0;
  for (const std::string& part : parts) nDecimals = std::max(nDecimals, DecimalsOf(part));
  if (bWhole && nDecimals > 0) {
    *pError = "\"" + strText + "\" holds a fraction; this setting is a whole number";
    return false;
  }
  long long a = 0, b = 0, step = 1;
  for (size_t i = 0; i < parts.size(); ++i) {
    long long* p = i == 0 ? &a : i == 1 ? &b : &step;
    if (!Scaled(parts[i], nDecimals, p)) {
      *pError = "\"" + parts[i] + "\" in \"" + strText + "\" is no number" + pszForm;
      return false;
    }
  }
  // A single value is a range of one: the step stays 1 and the loop below runs once.
  if (parts.size() == 1) b = a;
  if (step <= 0) {
    *pError = "\"" + strText + "\": the step must be above 0";
    return false;
  }
  if (b < a) {
    *pError = "\"" + strText + "\": the range ends below its start";
    return false;
  }
  // The range holds one value more than this quotient, so exactly a million still pass.
  if ((b - a) / step >= 1000000) {
    *pError = "\"" + strText + "\" has more than a million values";
    return false;
  }
  pValues->clear();
  // The end is included only when a step lands on it: 1:10:4 gives 1, 5 and 9.
  for (long long v = a; v <= b; v += step) pValues->push_back(FromScaled(v, nDecimals));
  return true;
}

}  // namespace ocohost
