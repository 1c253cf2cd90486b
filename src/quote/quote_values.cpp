#include "src/quote/quote_values.h"

#include <math.h>
#include <stdlib.h>
#include <stdint.h>
#include <time.h>

#include "src/quote/quote_reader.h"
#include "src/quote/symbol_info.h"
#include "src/support/text.h"

namespace {

const char kNoValueText[] = "--";

// A 64-bit result as a quote value: outside the 32-bit range it is no value.
int Narrow(int64_t nValue) {
  if (nValue <= QUOTE_NO_VALUE || nValue > 2147483647) return QUOTE_NO_VALUE;
  return static_cast<int>(nValue);
}

// The record's symbol, looked up once for the questions one code asks.
class RecordSymbol {
 public:
  explicit RecordSymbol(const QuoteRecord* pQuote) : m_bFound(QuoteFindSymbol(pQuote, &m_symbol)) {}
  const CSymbol* Get() const { return m_bFound ? &m_symbol : nullptr; }
  int Type() const { return m_bFound ? m_symbol.GetSymbType() : QUOTE_NO_VALUE; }
  int ExchangeID() const { return m_bFound ? m_symbol.GetExchangeID() : QUOTE_NO_VALUE; }

 private:
  CSymbol m_symbol;
  bool m_bFound;
};

// 10^n for n in 0 ... 9, each exact, as pow gives them.
const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// What a price text is made of: the price as a double and the decimals it is shown with.
struct PriceShape {
  double fPrice;
  int nDP;        // the symbol's
  int nDecimals;  // shown, at most 4
};

PriceShape ShapeOf(const CSymbol* pSymbol, int nRaw) {
  PriceShape shape;
  shape.nDP = pSymbol->GetDP();
  const int nDecimals = SymbolShownDecimals(pSymbol, nRaw);
  shape.nDecimals = nDecimals < 4 ? nDecimals : 4;
  shape.fPrice = nRaw;
  if (shape.nDP >= 1 && shape.nDP <= 9) shape.fPrice = nRaw / kPowersOfTen[shape.nDP];
  return shape;
}

CString PriceText(const CSymbol* pSymbol, int nRaw) {
  if (pSymbol == nullptr) return kNoValueText;
  const PriceShape shape = ShapeOf(pSymbol, nRaw);
  CString strText;
  strText.Format("%.*f", shape.nDecimals, shape.fPrice);
  return strText;
}

// T(c), and Q(c) when T(c) is missing (or 0, when bZeroMissing).
int TickThenQuote(const QuoteRecord* pQuote, int nCode, bool bZeroMissing) {
  const int v = TickPartValue(pQuote, nCode);
  if (v != QUOTE_NO_VALUE && !(bZeroMissing && v == 0)) return v;
  return QuotePartValue(pQuote, nCode);
}

bool IsType2Or3(int nType) { return nType == 2 || nType == 3; }

// TickThenQuote of a code known when compiled, missing only when it has no value.
template <int nCode>
int TickThenQuoteOf(const QuoteRecord* pQuote) {
  const int v = TickPartValueOf<nCode>(pQuote);
  return v != QUOTE_NO_VALUE ? v : QuotePartValueOf<nCode>(pQuote);
}

int CurrentPrice(const QuoteRecord* pQuote, int nType) {
  if (IsType2Or3(nType) && HasTickPart(pQuote) && TickPartValueOf<48>(pQuote) == 0)
    return QUOTE_NO_VALUE;
  return nType == 17 ? TickThenQuoteOf<49>(pQuote) : TickThenQuoteOf<48>(pQuote);
}

int ReferencePrice(const QuoteRecord* pQuote) {
  const int v = QuotePartValue(pQuote, 6);
  return v != QUOTE_NO_VALUE ? v : QuotePartValue(pQuote, 82);
}

int CurrentPrice(const QuoteRecord* pQuote, const RecordSymbol& symbol) {
  return CurrentPrice(pQuote, symbol.Type());
}

// nExchangeID: of the record's symbol, QUOTE_NO_VALUE when it is not found; asked for only when
// the record has a quote part.
template <typename ExchangeOf>
int SettlementValue(const QuoteRecord* pQuote, ExchangeOf exchangeID) {
  if (HasQuotePart(pQuote) && exchangeID() == 7) {
    const int v = QuotePartValueOf<532>(pQuote);
    if (v == 10 || v == 11) return v;
  }
  return QuotePartValueOf<5>(pQuote);
}

int SettlementCode(const QuoteRecord* pQuote, CString& strText) {
  const int v = SettlementValue(pQuote, [pQuote] { return QuoteExchangeID(pQuote); });
  if (v != QUOTE_NO_VALUE) strText = QuoteNumberText(v);
  return v;
}

int QuoteDate(const QuoteRecord* pQuote, CString& strText) {
  const int v = QuotePartValue(pQuote, 3);
  if (v == 0 || v == QUOTE_NO_VALUE) return v;
  struct tm tmLocal;
  const __time64_t t = v;
  // A time the clock cannot place has no date to show.
  if (_localtime64_s(&tmLocal, &t) != 0) return QUOTE_NO_VALUE;
  strText.Format("%04d:%02d:%02d", tmLocal.tm_year + 1900, tmLocal.tm_mon + 1, tmLocal.tm_mday);
  return (tmLocal.tm_year + 1900) * 10000 + (tmLocal.tm_mon + 1) * 100 + tmLocal.tm_mday;
}

int TimeOfDay(const QuoteRecord* pQuote, CString& strText) {
  int v = TickPartValue(pQuote, 47);
  if (v <= 0) v = QuotePartValue(pQuote, 47);
  if (v <= 0) {
    const int nTime = pQuote->nTime;
    if (nTime <= 0) return v;
    const int nSeconds = nTime / 10000 * 3600 + nTime % 10000 / 100 * 60 + nTime % 100;
    if (nSeconds <= 0) return v;
    v = nSeconds;
  }
  strText.Format("%02d:%02d:%02d", v / 3600, v / 60 % 60, v % 60);
  return v;
}

int ChangePercent(const QuoteRecord* pQuote, const RecordSymbol& symbol, CString& strText) {
  const int nCur = CurrentPrice(pQuote, symbol);
  const int nRef = ReferencePrice(pQuote);
  if (nCur == QUOTE_NO_VALUE || nRef == QUOTE_NO_VALUE) return QUOTE_NO_VALUE;
  const bool bZeroAllowed = symbol.Type() == 6 && symbol.Get()->GetSubType() == 1;
  if (!bZeroAllowed && (nRef == 0 || nCur == 0)) return QUOTE_NO_VALUE;
  if (nRef == 0) return QUOTE_NO_VALUE;
  const double fDiff = static_cast<double>(nCur) - nRef;
  const int r = QuoteDoubleToInt(round(fDiff * 10000.0 / nRef));
  if (r == QUOTE_NO_VALUE) return QUOTE_NO_VALUE;
  strText.Format("%s%.2f", fDiff > 0 ? "+" : fDiff < 0 ? "-" : "", (r < 0 ? -r : r) / 100.0);
  return r;
}

int BuySellRatio(const QuoteRecord* pQuote, CString& strText) {
  const int g = QuotePartValue(pQuote, 14);
  const int h = QuotePartValue(pQuote, 15);
  if (g == QUOTE_NO_VALUE || h == QUOTE_NO_VALUE || g <= 0 || h <= 0) return QUOTE_NO_VALUE;
  const int v = static_cast<int>(h * 10000.0 / (static_cast<double>(g) + h));
  strText.Format("%.2f%%", v / 100.0);
  return v;
}

// Codes 72 and 74: the five best levels' total, read from the codes of the one or the other.
struct LevelCodes {
  int nPlain;  // 22 or 32: the five levels of types 1, 6, 9 and the level of type 16
  int nCount;  // 690 or 695: type 12's level counts
  int nLots;   // 675 or 685: type 12's level lots
  int nOwn;    // 72 or 74
};

int FiveLevelTotal(const QuoteRecord* pQuote, const RecordSymbol& symbol, const LevelCodes& codes) {
  const int nType = symbol.Type();
  if (nType == 1 || nType == 6 || nType == 9) {
    // A level without a value adds nothing; a total of none is no value.
    int64_t nSum = 0;
    bool bAny = false;
    for (int k = 0; k < 5; ++k) {
      const int v = QuotePartValue(pQuote, codes.nPlain + k);
      if (v == QUOTE_NO_VALUE) continue;
      nSum += v;
      bAny = true;
    }
    return bAny ? Narrow(nSum) : QUOTE_NO_VALUE;
  }
  if (nType == 12) {
    const int nLot = QuoteLotSize(pQuote);
    if (nLot == QUOTE_NO_VALUE) return 0;
    int64_t nSum = 0;
    for (int k = 0; k < 5; ++k) {
      const int nCount = QuotePartValue(pQuote, codes.nCount + k);
      const int nLots = QuotePartValue(pQuote, codes.nLots + k);
      if (nCount != QUOTE_NO_VALUE && nLots != QUOTE_NO_VALUE)
        nSum += nCount + static_cast<int64_t>(nLot) * nLots;
    }
    return Narrow(nSum);
  }
  if (nType == 16 && symbol.ExchangeID() == 12) {
    const int v = QuotePartValue(pQuote, codes.nPlain);
    if (v == QUOTE_NO_VALUE) return QUOTE_NO_VALUE;
    const int nLot = QuoteLotSize(pQuote);
    if (nLot == QUOTE_NO_VALUE) return v;
    return Narrow(static_cast<int64_t>(v) * nLot);
  }
  return QuotePartValue(pQuote, codes.nOwn);
}

// Code 66 is kept as a double, and its text shows the double itself.
int ChangeRatio(const QuoteRecord* pQuote, CString& strText) {
  const double f = ReadQuotePart(pQuote, 66);
  const int v = QuoteDoubleToInt(f);
  // A double that no value can stand for (NaN, infinite, out of range) shows as missing.
  if (v == QUOTE_NO_VALUE) return QUOTE_NO_VALUE;
  strText.Format(f > 0 ? "+%.2f" : "%.2f", f);
  return v;
}

// The number of a price text that printf rounds exactly half way: the double's binary value
// decides. Apart, so that the common case keeps no text buffer.
__attribute__((noinline)) double HalfWayNumber(const PriceShape& shape) {
  char szText[64];
  FormatInto(szText, sizeof szText, "%.*f", shape.nDecimals, shape.fPrice);
  return strtod(szText, nullptr);
}

}  // namespace

int SymbolCurrentPrice(const QuoteRecord* pQuote, const CSymbol* pSymbol) {
  if (pQuote == nullptr) return QUOTE_NO_VALUE;
  return CurrentPrice(pQuote, pSymbol == nullptr ? QUOTE_NO_VALUE : pSymbol->GetSymbType());
}

int SymbolSettlementCode(const QuoteRecord* pQuote, const CSymbol* pSymbol) {
  if (pQuote == nullptr) return QUOTE_NO_VALUE;
  return SettlementValue(
      pQuote, [pSymbol] { return pSymbol == nullptr ? QUOTE_NO_VALUE : pSymbol->GetExchangeID(); });
}

double SymbolPriceNumber(const CSymbol* pSymbol, int nRaw) {
  // "--" reads as 0, signed as the runtime reads it.
  if (pSymbol == nullptr) return strtod(kNoValueText, nullptr);
  const PriceShape shape = ShapeOf(pSymbol, nRaw);
  // Shown with all its decimals the text is the exact decimal, which reads back as the double it
  // came from: a raw price is far too small for the double's error to reach the fourth place.
  if (shape.nDP < 1 || shape.nDP > 9 || shape.nDecimals >= shape.nDP) return shape.fPrice;
  // Fewer decimals: printf rounds the double, whose error is far smaller than a raw unit, so the
  // raw digits decide, except exactly half way, where only the double's binary value can.
  // |nRaw| and a scale of at most 10^9 fit 32 bits, whose division is the quicker.
  const uint32_t nScale = static_cast<uint32_t>(kPowersOfTen[shape.nDP - shape.nDecimals]);
  const uint32_t nAbs = nRaw < 0 ? 0u - static_cast<uint32_t>(nRaw) : static_cast<uint32_t>(nRaw);
  uint32_t nKept = nAbs / nScale;
  const uint32_t nDropped = nAbs - nKept * nScale;
  if (2 * nDropped == nScale) return HalfWayNumber(shape);
  if (2 * nDropped > nScale) ++nKept;
  const double fValue = static_cast<double>(nKept) / kPowersOfTen[shape.nDecimals];
  return nRaw < 0 ? -fValue : fValue;
}

CString QuoteNumberText(int nValue) {
  if (nValue == QUOTE_NO_VALUE) return kNoValueText;
  CString strText;
  strText.Format("%d", nValue);
  return strText;
}

CString QuotePriceText(const QuoteRecord* pQuote, int nRaw) {
  const RecordSymbol symbol(pQuote);
  return PriceText(symbol.Get(), nRaw);
}

namespace {

CString PriceTextOrNone(const QuoteRecord* pQuote, int v) {
  return v == QUOTE_NO_VALUE ? CString(kNoValueText) : QuotePriceText(pQuote, v);
}

// The codes whose text is their value as a price of the record's symbol: true with *pValue.
bool PriceCodeValue(const QuoteRecord* pQuote, int nCode, int* pValue) {
  switch (nCode) {
    case 6:
      *pValue = ReferencePrice(pQuote);
      return true;
    case 10:
    case 11:
    case 82:
    case 83:
      *pValue = QuotePartValue(pQuote, nCode);
      return true;
    case 17:
    case 27: {
      const int v = QuotePartValue(pQuote, nCode);
      *pValue = v == QUOTE_NO_VALUE || v == 0 ? TickPartValue(pQuote, nCode) : v;
      return true;
    }
    default:
      return false;
  }
}

// The codes whose text is their value as a plain number: true with *pValue.
bool NumberCodeValue(const QuoteRecord* pQuote, int nCode, int* pValue) {
  switch (nCode) {
    case 13:
    case 14:
    case 15:
      *pValue = QuotePartValue(pQuote, nCode);
      return true;
    case 52:
    case 229:
    case 1001:
      *pValue = TickThenQuote(pQuote, nCode, false);
      return true;
    case 51:
      *pValue = IsType2Or3(QuoteSymbolType(pQuote)) && HasTickPart(pQuote) &&
                        TickPartValue(pQuote, 51) == 0
                    ? QUOTE_NO_VALUE
                    : TickThenQuote(pQuote, 51, false);
      return true;
    case 72:
    case 74: {
      const RecordSymbol symbol(pQuote);
      *pValue = nCode == 72 ? FiveLevelTotal(pQuote, symbol, {22, 690, 675, 72})
                            : FiveLevelTotal(pQuote, symbol, {32, 695, 685, 74});
      return true;
    }
    case 128: {
      const int v = QuoteLotSize(pQuote);
      *pValue = v < 2 ? 1 : v;
      return true;
    }
    default:
      return false;
  }
}

// The codes that make their own text, "--" without a value; QUOTE_NO_VALUE with strText left
// empty for a code not known.
int TextCodeValue(const QuoteRecord* pQuote, int nCode, CString& strText) {
  switch (nCode) {
    case 3:
      strText = kNoValueText;
      return QuoteDate(pQuote, strText);
    case 5:
      strText = kNoValueText;
      return SettlementCode(pQuote, strText);
    case 47:
      strText = kNoValueText;
      return TimeOfDay(pQuote, strText);
    case 48: {
      const RecordSymbol symbol(pQuote);
      const int v = CurrentPrice(pQuote, symbol);
      strText = v == QUOTE_NO_VALUE ? CString(kNoValueText) : PriceText(symbol.Get(), v);
      return v;
    }
    case 49:
    case 50: {
      const int v = TickThenQuote(pQuote, nCode, true);
      strText = v == 999999999 ? CString("999999999") : PriceTextOrNone(pQuote, v);
      return v;
    }
    case 66:
      strText = kNoValueText;
      return ChangeRatio(pQuote, strText);
    case 78: {
      const RecordSymbol symbol(pQuote);
      const int nCur = CurrentPrice(pQuote, symbol);
      const int nRef = ReferencePrice(pQuote);
      const int v = nCur != QUOTE_NO_VALUE && nRef != QUOTE_NO_VALUE
                        ? Narrow(static_cast<int64_t>(nCur) - nRef)
                        : QUOTE_NO_VALUE;
      strText = v == QUOTE_NO_VALUE ? CString(kNoValueText) : PriceText(symbol.Get(), v);
      return v;
    }
    case 79: {
      const RecordSymbol symbol(pQuote);
      strText = kNoValueText;
      return ChangePercent(pQuote, symbol, strText);
    }
    case 80:
      strText = kNoValueText;
      return BuySellRatio(pQuote, strText);
    default:
      return QUOTE_NO_VALUE;
  }
}

}  // namespace

int QuoteFieldValue(const QuoteRecord* pQuote, int nCode, CString& strText) {
  strText.Empty();
  if (pQuote == nullptr) return QUOTE_NO_VALUE;
  int v = QUOTE_NO_VALUE;
  if (PriceCodeValue(pQuote, nCode, &v)) {
    strText = PriceTextOrNone(pQuote, v);
    return v;
  }
  if (NumberCodeValue(pQuote, nCode, &v)) {
    strText = QuoteNumberText(v);
    return v;
  }
  return TextCodeValue(pQuote, nCode, strText);
}
