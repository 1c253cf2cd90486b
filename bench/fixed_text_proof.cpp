// Proof, over millions of values, that the per-notification path writes and reads prices exactly
// as the formatted texts did: FormatFixed4 against printf's "%.4f", and SymbolPriceNumber against
// strtod of the price text. Prints the counts and exits 1 on the first difference.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "host/kit/registry.h"
#include "src/quote/quote_values.h"
#include "src/quote/symbol_info.h"
#include "src/task/log_line.h"

namespace {

long long g_nChecked = 0;

bool SameFixed4(double f) {
  char szFast[64], szPrintf[64];
  const int n = FormatFixed4(f, szFast, sizeof szFast);
  snprintf(szPrintf, sizeof szPrintf, "%.4f", f);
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
  snprintf(szText, sizeof szText, "%.*f", nDecimals < 4 ? nDecimals : 4, fPrice);
  return strtod(szText, nullptr);
}

}  // namespace

int main() {
  // Prices as raw units of every symbol scale, negatives included.
  for (int nDP = 0; nDP <= 6; ++nDP) {
    const double fScale = pow(10.0, nDP);
    for (int nRaw = -1000000; nRaw <= 1000000; ++nRaw) {
      if (!SameFixed4(nRaw / fScale)) return 1;
    }
  }
  // Exact binary ties at the fifth place (k/32, k/64, ...) and their neighbours.
  for (int nShift = 5; nShift <= 8; ++nShift) {
    for (int k = -300000; k <= 300000; ++k) {
      const double f = ldexp(static_cast<double>(k), -nShift);
      if (!SameFixed4(f) || !SameFixed4(nextafter(f, 1e300)) || !SameFixed4(nextafter(f, -1e300)))
        return 1;
    }
  }
  // Decimal near-ties x.xxxx5 and a wide spread of magnitudes.
  unsigned long long nSeed = 88172645463325252ull;
  for (int i = 0; i < 2000000; ++i) {
    nSeed ^= nSeed << 13;
    nSeed ^= nSeed >> 7;
    nSeed ^= nSeed << 17;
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
      for (int nRaw = -300000; nRaw <= 300000; ++nRaw) {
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
