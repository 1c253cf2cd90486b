// Proof, over millions of values, that the per-notification path writes and reads prices exactly
// as the formatted texts did: FormatFixed4 against the module's printf ("%.4f", as CString::Format
// writes it), and SymbolPriceNumber against strtod of the price text. Prints the counts and exits
// 1 on the first difference.
//
// With --sample SEED COUNT it runs a seeded sample of each part instead, a few seconds long: the
// test run does so on both targets, since the win32 module formats through mingw's runtime.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "host/hostlib/registry.h"
#include "src/quote/quote_values.h"
#include "src/quote/symbol_info.h"
#include "src/support/text.h"
#include "src/task/log_line.h"

namespace {

long long g_nChecked = 0;

bool SameFixed4(double f) {
  char szFast[64], szPrintf[64];
  const int n = FormatFixed4(f, szFast, sizeof szFast);
  FormatInto(szPrintf, sizeof szPrintf, "%.4f", f);
  ++g_nChecked;
  if (n < 0 || strcmp(szFast, szPrintf) != 0) {
    printf("FormatFixed4(%.17g): \"%s\", printf: \"%s\"\n", f, n < 0 ? "(none)" : szFast, szPrintf);
    return false;
  }
  return true;
}

// What the price text of nRaw reads as, made the way the text is made.
double ReadPriceText(const CSymbol& symbol, int nRaw) {
  int nDecimals = 0;
  SymbolTickSize(&symbol, nRaw, &nDecimals);
  double fPrice = nRaw;
  if (symbol.GetDP() >= 1 && symbol.GetDP() <= 9) fPrice = nRaw / pow(10.0, symbol.GetDP());
  char szText[64];
  FormatInto(szText, sizeof szText, "%.*f", nDecimals < 4 ? nDecimals : 4, fPrice);
  return strtod(szText, nullptr);
}

// xorshift64: the same sequence on both targets.
unsigned long long Next(unsigned long long* pSeed) {
  unsigned long long n = *pSeed;
  n ^= n << 13;
  n ^= n >> 7;
  n ^= n << 17;
  return *pSeed = n;
}

}  // namespace

int main(int argc, char** argv) {
  // The sample: nCount draws of each kind the full proof walks in order.
  const bool bSample = argc == 4 && strcmp(argv[1], "--sample") == 0;
  unsigned long long nSampleSeed = bSample ? strtoull(argv[2], nullptr, 10) | 1 : 1;
  const long long nCount = bSample ? atoll(argv[3]) : 0;
  if (bSample) {
    for (long long i = 0; i < nCount; ++i) {
      const unsigned long long n = Next(&nSampleSeed);
      const int nRaw = static_cast<int>(n % 2000001) - 1000000;
      const double fPrice = nRaw / pow(10.0, static_cast<int>((n >> 32) % 7));
      const double fTie =
          ldexp(static_cast<double>(nRaw % 300001), -5 - static_cast<int>((n >> 40) % 4));
      const double fUnit = static_cast<double>(n >> 11) / 9007199254740992.0;
      const double fWide = (fUnit - 0.5) * pow(10.0, static_cast<int>(n % 13) - 3);
      const double fNear = (floor(fWide * 10000.0) + 0.5) / 10000.0;
      if (!SameFixed4(fPrice) || !SameFixed4(fTie) || !SameFixed4(nextafter(fTie, 1e300)) ||
          !SameFixed4(nextafter(fTie, -1e300)) || !SameFixed4(fWide) || !SameFixed4(fNear))
        return 1;
    }
  }
  for (int nDP = 0; nDP <= 6 && !bSample; ++nDP) {
    const double fScale = pow(10.0, nDP);
    for (int nRaw = -1000000; nRaw <= 1000000; ++nRaw) {
      if (!SameFixed4(nRaw / fScale)) return 1;
    }
  }
  // Exact binary ties at the fifth place (k/32, k/64, ...) and their neighbours.
  for (int nShift = 5; nShift <= 8 && !bSample; ++nShift) {
    for (int k = -300000; k <= 300000; ++k) {
      const double f = ldexp(static_cast<double>(k), -nShift);
      if (!SameFixed4(f) || !SameFixed4(nextafter(f, 1e300)) || !SameFixed4(nextafter(f, -1e300)))
        return 1;
    }
  }
  // Decimal near-ties x.xxxx5 and a wide spread of magnitudes.
  unsigned long long nSeed = 88172645463325252ull;
  for (int i = 0; i < 2000000 && !bSample; ++i) {
    Next(&nSeed);
    const double fUnit = static_cast<double>(nSeed >> 11) / 9007199254740992.0;  // [0, 1)
    const double f = (fUnit - 0.5) * pow(10.0, static_cast<int>(nSeed % 13) - 3);
    const double fTie = (floor(f * 10000.0) + 0.5) / 10000.0;
    if (!SameFixed4(f) || !SameFixed4(fTie)) return 1;
  }
  const long long nFixed = g_nChecked;

  // Price numbers: symbols of 0 to 6 decimals, with and without ladders that show fewer.
  hostkit::Registry& reg = hostkit::Registry::Instance();
  reg.Clear();
  reg.AddExchange({1, "TW"});
  reg.AddLadder(hostkit::KitLadder{1,
                                   2,
                                   0,
                                   {{0, 1000, 1},
                                    {1000, 5000, 5},
                                    {5000, 10000, 10},
                                    {10000, 50000, 50},
                                    {50000, 0x7FFFFFFF, 500}}});
  reg.AddLadder(hostkit::KitLadder{2, 0, 1, {}});
  reg.AddLadder(hostkit::KitLadder{3, 1, 5, {}});
  long long nNumbers = 0;
  for (int nDP = 0; nDP <= 6; ++nDP) {
    for (int nLadder = 0; nLadder <= 3; ++nLadder) {
      hostkit::KitSymbol kit;
      kit.strID = "S" + std::to_string(nDP) + std::to_string(nLadder) + ".TW";
      kit.strCode = kit.strID.substr(0, 3);
      kit.strExchange = "TW";
      kit.nType = 1;
      kit.nDP = nDP;
      kit.nSpreadType = nLadder;
      reg.AddSymbol(kit);
      CSymbol symbol;
      if (!FindSymbolByID(kit.strID.c_str(), static_cast<int>(kit.strID.size()), &symbol)) return 2;
      for (long long k = bSample ? 0 : -300000; k <= (bSample ? nCount / 28 : 300000); ++k) {
        const int nRaw =
            bSample ? static_cast<int>(Next(&nSampleSeed) % 600001) - 300000 : static_cast<int>(k);
        const double fFast = SymbolPriceNumber(&symbol, nRaw);
        const double fText = ReadPriceText(symbol, nRaw);
        ++nNumbers;
        if (memcmp(&fFast, &fText, sizeof fFast) != 0) {
          printf("SymbolPriceNumber(dp %d, ladder %d, %d): %.17g, the text reads %.17g\n", nDP,
                 nLadder, nRaw, fFast, fText);
          return 1;
        }
      }
    }
  }
  printf(
      "FormatFixed4 = printf %%.4f for %lld values; SymbolPriceNumber = strtod of the text "
      "for %lld prices\n",
      nFixed, nNumbers);
  return 0;
}
