#include "src/quote/quote_reader.h"

#include <stdint.h>
#include <string.h>

#include <utility>

namespace {

template <typename T>
T Load(const unsigned char* p) {
  T value;
  memcpy(&value, p, sizeof(T));
  return value;
}

double ReadField(const unsigned char* pPart, const QuoteFieldRow& row) {
  const unsigned char* p = pPart + row.nOffset;
  switch (row.eKind) {
    case QuoteFieldKind::I32:
      return Load<int32_t>(p);
    case QuoteFieldKind::I16:
      return Load<int16_t>(p);
    case QuoteFieldKind::I8:
      return Load<int8_t>(p);
    case QuoteFieldKind::U32:
      return Load<uint32_t>(p);
    case QuoteFieldKind::F64:
      return Load<double>(p);
    case QuoteFieldKind::MEMBER:
      return static_cast<double>(reinterpret_cast<uintptr_t>(p));
    case QuoteFieldKind::CHAR_DEFAULT: {
      const int8_t ch = Load<int8_t>(p);
      return ch == 0 ? '0' : ch;
    }
    case QuoteFieldKind::SETTLED_I32: {
      const unsigned char chSettlement = pPart[kQuoteSettlementOffset];
      if (chSettlement != '4' && chSettlement != '5') return QUOTE_NO_VALUE_DOUBLE;
      return Load<int32_t>(p);
    }
  }
  return QUOTE_NO_VALUE_DOUBLE;
}

template <QuotePart ePart, int nType>
double ReadPart(const void* pPart, int nCode) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadField(static_cast<const unsigned char*>(pPart), *pRow);
}

double ReadNothing(const void*, int) { return QUOTE_NO_VALUE_DOUBLE; }

template <QuotePart ePart, size_t... nIndex>
constexpr std::array<QuotePartReaderFn, sizeof...(nIndex) + 1> MakeReaders(
    std::index_sequence<nIndex...>) {
  return {{&ReadNothing, &ReadPart<ePart, static_cast<int>(nIndex) + 1>...}};
}

// The part's row for nCode when the field lies wholly inside nSize bytes.
const QuoteFieldRow* FieldWithin(QuotePart ePart, int nType, int nSize, int nCode) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr || pRow->nOffset + QuoteFieldWidth(pRow->eKind) > nSize) return nullptr;
  return pRow;
}

}  // namespace

const std::array<QuotePartReaderFn, kQuotePartTypes + 1> QuotePartReader =
    MakeReaders<QuotePart::QUOTE>(std::make_index_sequence<kQuotePartTypes>());
const std::array<QuotePartReaderFn, kTickPartTypes + 1> TickPartReader =
    MakeReaders<QuotePart::TICK>(std::make_index_sequence<kTickPartTypes>());

bool HasQuotePart(const QuoteRecord* pQuote) {
  return pQuote != nullptr && pQuote->nQuoteSize > 0 && pQuote->nQuoteType >= 1 &&
         pQuote->nQuoteType <= kQuotePartTypes;
}

bool HasTickPart(const QuoteRecord* pQuote) {
  return pQuote != nullptr && pQuote->nTickSize > 0 && pQuote->nTickType >= 1 &&
         pQuote->nTickType <= kTickPartTypes;
}

// What the part's reader of the table answers, read from the row already found: one look-up of
// the code instead of two on every notification.
double ReadQuotePart(const QuoteRecord* pQuote, int nCode) {
  if (!HasQuotePart(pQuote)) return QUOTE_NO_VALUE_DOUBLE;
  const QuoteFieldRow* pRow =
      FieldWithin(QuotePart::QUOTE, pQuote->nQuoteType, pQuote->nQuoteSize, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadField(QuoteRecordQuotePart(pQuote), *pRow);
}

double ReadTickPart(const QuoteRecord* pQuote, int nCode) {
  if (!HasTickPart(pQuote)) return QUOTE_NO_VALUE_DOUBLE;
  const QuoteFieldRow* pRow =
      FieldWithin(QuotePart::TICK, pQuote->nTickType, pQuote->nTickSize, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadField(QuoteRecordTickPart(pQuote), *pRow);
}

int QuoteDoubleToInt(double fValue) {
  // Written so that NaN fails both comparisons.
  if (!(fValue > -2147483649.0 && fValue < 2147483648.0)) return QUOTE_NO_VALUE;
  return static_cast<int>(fValue);
}

int QuotePartValue(const QuoteRecord* pQuote, int nCode) {
  return QuoteDoubleToInt(ReadQuotePart(pQuote, nCode));
}

int TickPartValue(const QuoteRecord* pQuote, int nCode) {
  return QuoteDoubleToInt(ReadTickPart(pQuote, nCode));
}
