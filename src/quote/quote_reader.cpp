/*
 * Finds a field of a quote record by code in the layout table and reads it straight from the
 * record's bytes. The two reader tables are indexed by part type and trust the caller that the
 * part is present and complete. The record functions first check that the part exists, then that
 * the field fits its declared size, and only then read. A failed check gives the no-value double,
 * which the integer versions turn into the no-value integer.
 */
#include "src/quote/quote_reader.h"

#include <stdint.h>
#include <string.h>

#include <utility>

namespace {

// Instantiated once per part type, so the type is fixed in the function and a table entry needs
// only the code.
template <QuotePart ePart, int nType>
double ReadPart(const void* pPart, int nCode) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadQuoteField(static_cast<const unsigned char*>(pPart), *pRow);
}

double ReadNothing(const void*, int) { return QUOTE_NO_VALUE_DOUBLE; }

template <QuotePart ePart, size_t... nIndex>
constexpr std::array<QuotePartReaderFn, sizeof...(nIndex) + 1> MakeReaders(
    std::index_sequence<nIndex...>) {
  // The indexes start at 0 and the types at 1, hence the + 1 and the extra entry in front: three
  // types give four entries, and a type serves as its own index.
  return {{&ReadNothing, &ReadPart<ePart, static_cast<int>(nIndex) + 1>...}};
}

// The part's row for nCode when the field lies wholly inside nSize bytes.
const QuoteFieldRow* FieldWithin(QuotePart ePart, int nType, int nSize, int nCode) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  // The field's end may equal the size: offset 8 with width 4 needs 12 bytes, so 12 is accepted
  // and 11 refused.
  if (pRow == nullptr || pRow->nOffset + QuoteFieldWidth(pRow->eKind) > nSize) return nullptr;
  return pRow;
}

}  // namespace

const std::array<QuotePartReaderFn, kQuotePartTypes + 1> QuotePartReader =
    MakeReaders<QuotePart::QUOTE>(std::make_index_sequence<kQuotePartTypes>());
const std::array<QuotePartReaderFn, kTickPartTypes + 1> TickPartReader =
    MakeReaders<QuotePart::TICK>(std::make_index_sequence<kTickPartTypes>());

// What the part's reader of the table answers, read from the row already found: one look-up of
// the code instead of two on every notification.
double ReadQuotePart(const QuoteRecord* pQuote, int nCode) {
  if (!HasQuotePart(pQuote)) return QUOTE_NO_VALUE_DOUBLE;
  const QuoteFieldRow* pRow =
      FieldWithin(QuotePart::QUOTE, pQuote->nQuoteType, pQuote->nQuoteSize, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadQuoteField(QuoteRecordQuotePart(pQuote), *pRow);
}

double ReadTickPart(const QuoteRecord* pQuote, int nCode) {
  if (!HasTickPart(pQuote)) return QUOTE_NO_VALUE_DOUBLE;
  const QuoteFieldRow* pRow =
      FieldWithin(QuotePart::TICK, pQuote->nTickType, pQuote->nTickSize, nCode);
  if (pRow == nullptr) return QUOTE_NO_VALUE_DOUBLE;
  return ReadQuoteField(QuoteRecordTickPart(pQuote), *pRow);
}

int QuotePartValue(const QuoteRecord* pQuote, int nCode) {
  return QuoteDoubleToInt(ReadQuotePart(pQuote, nCode));
}

int TickPartValue(const QuoteRecord* pQuote, int nCode) {
  return QuoteDoubleToInt(ReadTickPart(pQuote, nCode));
}
