#include "src/task/log_line.h"
#include "src/support/text.h"

#include <stdint.h>
#include <string.h>

namespace {

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

const uint64_t kPowersOfTen[20] = {1ull,
                                   10ull,
                                   100ull,
                                   1000ull,
                                   10000ull,
                                   100000ull,
                                   1000000ull,
                                   10000000ull,
                                   100000000ull,
                                   1000000000ull,
                                   10000000000ull,
                                   100000000000ull,
                                   1000000000000ull,
                                   10000000000000ull,
                                   100000000000000ull,
                                   1000000000000000ull,
                                   10000000000000000ull,
                                   100000000000000000ull,
                                   1000000000000000000ull,
                                   10000000000000000000ull};

// The decimal digits of n (1 for 0): its bit length times log10(2), put right by one compare.
int DigitCount(uint64_t n) {
  const int nBits = 64 - __builtin_clzll(n | 1);
  const int t = (nBits * 1233) >> 12;
  return t + ((n | 1) >= kPowersOfTen[t] ? 1 : 0);
}

// The digits of n at p, two at a time from the last back, straight into place: their count. A
// whole part below 2^32 takes the 32-bit division, which a 32-bit target does without a call.
template <typename Unsigned>
int WriteWhole(Unsigned n, char* p) {
  const int nDigits = DigitCount(n);
  char* q = p + nDigits;
  while (n >= 100) {
    q -= 2;
    memcpy(q, kDigitPairs + n % 100 * 2, 2);
    n /= 100;
  }
  if (n >= 10) {
    memcpy(q - 2, kDigitPairs + n * 2, 2);
  } else {
    q[-1] = static_cast<char>('0' + n);
  }
  return nDigits;
}

// "%.4f" of f into p (room for 24 bytes: 21 at most), no terminator: its length, or -1 for a value
// it leaves to printf (not finite, or 2^53 and beyond). f is m * 2^e exactly, so f * 10^4 is m *
// 625 * 2^(e+4), and m * 625 fits 63 bits: the exact binary value is rounded half to even, as
// printf rounds it. A proof in bench/ runs this against the runtime's printf on both targets.
int FastFixed4(double f, char* p) {
  uint64_t nBits;
  memcpy(&nBits, &f, sizeof nBits);
  const int nExponent = static_cast<int>(nBits >> 52 & 0x7FF);
  uint64_t nMantissa = nBits & ((uint64_t{1} << 52) - 1);
  if (nExponent == 0x7FF) return -1;
  int nShift = -1074 + 4;  // subnormals
  if (nExponent != 0) {
    nMantissa |= uint64_t{1} << 52;
    nShift = nExponent - 1075 + 4;
  }
  if (nShift > 0) return -1;
  const uint64_t nScaled = nMantissa * 625;
  uint64_t nUnits = nScaled;
  if (nShift < 0) {
    const int k = -nShift;
    if (k >= 64) {
      nUnits = 0;  // below 2^63 / 2^64: less than half a unit
    } else {
      // Half to even: a remainder of exactly half carries only onto an odd quotient.
      const uint64_t nHalf = uint64_t{1} << (k - 1);
      nUnits = (nScaled + nHalf - 1 + ((nScaled >> k) & 1)) >> k;
    }
  }
  char* const pStart = p;
  if ((nBits >> 63) != 0) *p++ = '-';
  const uint64_t nWhole = nUnits / 10000;
  const unsigned nFraction = static_cast<unsigned>(nUnits - nWhole * 10000);
  p += nWhole <= UINT32_MAX ? WriteWhole(static_cast<uint32_t>(nWhole), p) : WriteWhole(nWhole, p);
  p[0] = '.';
  const unsigned nHigh = nFraction / 100;
  memcpy(p + 1, kDigitPairs + nHigh * 2, 2);
  memcpy(p + 3, kDigitPairs + (nFraction - nHigh * 100) * 2, 2);
  return static_cast<int>(p + 5 - pStart);
}

}  // namespace

namespace {

// The module's own printf is what the framework formats with.
int PrintFixed4(double f, char* pBuffer, int nSize) {
  const int nPrinted = FormatInto(pBuffer, static_cast<size_t>(nSize), "%.4f", f);
  return nPrinted >= 0 && nPrinted < nSize ? nPrinted : -1;
}

// A buffer that may be too short for the text: written beside it first. Apart, so that the
// common call has no array of its own to guard.
__attribute__((noinline)) int FormatFixed4Short(double f, char* pBuffer, int nSize) {
  char szText[24];
  const int n = FormatFixed4(f, szText, sizeof szText);
  if (n < 0) return PrintFixed4(f, pBuffer, nSize);
  if (n >= nSize) return -1;
  memcpy(pBuffer, szText, static_cast<size_t>(n) + 1);
  return n;
}

}  // namespace

int FormatFixed4(double f, char* pBuffer, int nSize) {
  if (nSize <= 0) return -1;
  if (nSize < 24) return FormatFixed4Short(f, pBuffer, nSize);
  const int n = FastFixed4(f, pBuffer);
  if (n < 0) return PrintFixed4(f, pBuffer, nSize);
  pBuffer[n] = '\0';
  return n;
}

namespace {
CString s_strLine;
}  // namespace

CString& JoinLine(std::initializer_list<std::string_view> pieces) {
  size_t nTotal = 0;
  for (std::string_view piece : pieces) nTotal += piece.size();
  char* p = s_strLine.GetBuffer(static_cast<int>(nTotal));
  for (std::string_view piece : pieces) {
    memcpy(p, piece.data(), piece.size());
    p += piece.size();
  }
  s_strLine.ReleaseBuffer(static_cast<int>(nTotal));
  return s_strLine;
}

CString& JoinLine(std::string_view head, const char (&szTail)[kTailRoom], size_t nTail) {
  // The tail is moved at its buffer's full width: one fixed-size copy, whatever its length.
  char* p = s_strLine.GetBuffer(static_cast<int>(head.size() + kTailRoom));
  memcpy(p, head.data(), head.size());
  memcpy(p + head.size(), szTail, kTailRoom);
  s_strLine.ReleaseBuffer(static_cast<int>(head.size() + nTail));
  return s_strLine;
}
