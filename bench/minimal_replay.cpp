// The least a replay of a tick file can do, as a whole program to time beside ocohost: read the
// file in 1 MiB pieces, take each row's price (the fourth field) in hundredths, and compare it
// with the two prices. Prints how many rows reached either, so that the work cannot be left out.
//
//   minimal_replay FILE PRICE1 PRICE2
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// "101.5" -> 10150; digits and one point only, as the generated files have them.
long long Hundredths(const char* p, const char* pEnd) {
  long long n = 0;
  int nDecimals = -1;
  for (; p < pEnd && nDecimals < 2; ++p) {
    if (*p == '.') {
      nDecimals = 0;
      continue;
    }
    if (*p < '0' || *p > '9') break;
    n = n * 10 + (*p - '0');
    if (nDecimals >= 0) ++nDecimals;
  }
  for (int i = nDecimals < 0 ? 0 : nDecimals; i < 2; ++i) n *= 10;
  return n;
}

// The reached count of one row, or 0 for a row without a numeric fourth field (the header).
int Row(const char* p, const char* pEnd, long long nPrice1, long long nPrice2) {
  for (int nComma = 0; nComma < 3; ++nComma) {
    p = static_cast<const char*>(memchr(p, ',', static_cast<size_t>(pEnd - p)));
    if (p == nullptr) return 0;
    ++p;
  }
  if (p >= pEnd || *p < '0' || *p > '9') return 0;
  const long long n = Hundredths(p, pEnd);
  return n >= nPrice1 || n <= nPrice2 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: minimal_replay FILE PRICE1 PRICE2\n");
    return 2;
  }
  FILE* pFile = fopen(argv[1], "rb");
  if (pFile == nullptr) {
    perror(argv[1]);
    return 1;
  }
  const std::string str1 = argv[2];
  const std::string str2 = argv[3];
  const long long nPrice1 = Hundredths(str1.data(), str1.data() + str1.size());
  const long long nPrice2 = Hundredths(str2.data(), str2.data() + str2.size());
  std::vector<char> buffer(1 << 20);
  size_t nKept = 0;  // the start of a row the last piece cut
  long long nReached = 0;
  long long nRows = 0;
  for (;;) {
    const size_t nRead = fread(buffer.data() + nKept, 1, buffer.size() - nKept, pFile);
    const size_t nHave = nKept + nRead;
    const char* p = buffer.data();
    const char* pEnd = p + nHave;
    while (const char* pLine = static_cast<const char*>(memchr(p, '\n', pEnd - p))) {
      nReached += Row(p, pLine, nPrice1, nPrice2);
      ++nRows;
      p = pLine + 1;
    }
    nKept = static_cast<size_t>(pEnd - p);
    memmove(buffer.data(), p, nKept);
    if (nRead == 0) break;
  }
  if (nKept > 0) {
    nReached += Row(buffer.data(), buffer.data() + nKept, nPrice1, nPrice2);
    ++nRows;
  }
  fclose(pFile);
  printf("%lld rows, %lld reached\n", nRows, nReached);
  return 0;
}
