// Reading the parts of a QuoteRecord by quote-field code.
//
// QuotePartReader[t] and TickPartReader[t] read one part of type t in place: (part start, code)
// gives the field's value as a double, the member's address for a text or array member, and
// QUOTE_NO_VALUE_DOUBLE for a code the type does not carry. They are made from the layout table in
// sdk/quote_layout.h, one per type; entry 0 answers no value for every code.
//
// The record functions below add what a reader cannot know: whether the part is there (its size
// is above 0 and its type within its table) and whether the field lies inside the part's declared
// size. Pure functions, safe from any thread; they never allocate.
#ifndef SRC_QUOTE_QUOTE_READER_H_
#define SRC_QUOTE_QUOTE_READER_H_

#include <stdint.h>
#include <string.h>

#include <array>

#include "sdk/quote_layout.h"
#include "sdk/quote_record.h"

typedef double (*QuotePartReaderFn)(const void* pPart, int nCode);

extern const std::array<QuotePartReaderFn, kQuotePartTypes + 1> QuotePartReader;
extern const std::array<QuotePartReaderFn, kTickPartTypes + 1> TickPartReader;

// Whether the record has a quote part (a tick part) that the readers can read.
inline bool HasQuotePart(const QuoteRecord* pQuote) {
  return pQuote != nullptr && pQuote->nQuoteSize > 0 && pQuote->nQuoteType >= 1 &&
         pQuote->nQuoteType <= kQuotePartTypes;
}
inline bool HasTickPart(const QuoteRecord* pQuote) {
  return pQuote != nullptr && pQuote->nTickSize > 0 && pQuote->nTickType >= 1 &&
         pQuote->nTickType <= kTickPartTypes;
}

// The reader's double for nCode in the record's quote (tick) part; QUOTE_NO_VALUE_DOUBLE when the
// record is null, the part absent, the code not carried, or the field past the part's size.
double ReadQuotePart(const QuoteRecord* pQuote, int nCode);
double ReadTickPart(const QuoteRecord* pQuote, int nCode);

// A reader's double as a quote value: truncated toward zero; QUOTE_NO_VALUE for
// -2147483648.0, for anything outside the 32-bit range and for NaN.
inline int QuoteDoubleToInt(double fValue) {
  // Written so that NaN fails both comparisons.
  if (!(fValue > -2147483649.0 && fValue < 2147483648.0)) return QUOTE_NO_VALUE;
  return static_cast<int>(fValue);
}

// Q(c) and T(c): the two reads above, converted.
int QuotePartValue(const QuoteRecord* pQuote, int nCode);
int TickPartValue(const QuoteRecord* pQuote, int nCode);

namespace quote_reader_internal {

template <typename T>
T Load(const unsigned char* p) {
  T value;
  memcpy(&value, p, sizeof(T));
  return value;
}

}  // namespace quote_reader_internal

// The value of one field row of an integer kind in a part that starts at pPart, QUOTE_NO_VALUE
// for a price not yet settled; false, *pValue untouched, for the other kinds.
inline bool ReadIntegerField(const unsigned char* pPart, const QuoteFieldRow& row, int* pValue) {
  using quote_reader_internal::Load;
  const unsigned char* p = pPart + row.nOffset;
  switch (row.eKind) {
    case QuoteFieldKind::I32:
      *pValue = Load<int32_t>(p);
      return true;
    case QuoteFieldKind::I16:
      *pValue = Load<int16_t>(p);
      return true;
    case QuoteFieldKind::I8:
      *pValue = Load<int8_t>(p);
      return true;
    case QuoteFieldKind::CHAR_DEFAULT: {
      const int8_t ch = Load<int8_t>(p);
      *pValue = ch == 0 ? '0' : ch;
      return true;
    }
    case QuoteFieldKind::SETTLED_I32: {
      const unsigned char chSettlement = pPart[kQuoteSettlementOffset];
      const bool bSettled = chSettlement == '4' || chSettlement == '5';
      *pValue = bSettled ? Load<int32_t>(p) : QUOTE_NO_VALUE;
      return true;
    }
    default:
      return false;
  }
}

// The value of one field row in a part that starts at pPart, as the readers answer it. No value
// as an int is QUOTE_NO_VALUE_DOUBLE as a double.
inline double ReadQuoteField(const unsigned char* pPart, const QuoteFieldRow& row) {
  using quote_reader_internal::Load;
  int nValue = 0;
  if (ReadIntegerField(pPart, row, &nValue)) return nValue;
  const unsigned char* p = pPart + row.nOffset;
  switch (row.eKind) {
    case QuoteFieldKind::U32:
      return Load<uint32_t>(p);
    case QuoteFieldKind::F64:
      return Load<double>(p);
    case QuoteFieldKind::MEMBER:
      return static_cast<double>(reinterpret_cast<uintptr_t>(p));
    default:
      return QUOTE_NO_VALUE_DOUBLE;
  }
}

// ReadQuoteField made a quote value as QuoteDoubleToInt makes it; integer fields without the
// double (whose lowest value is no value either way).
inline int QuoteFieldValue(const unsigned char* pPart, const QuoteFieldRow& row) {
  int nValue = 0;
  return ReadIntegerField(pPart, row, &nValue) ? nValue
                                               : QuoteDoubleToInt(ReadQuoteField(pPart, row));
}

namespace quote_reader_internal {

// A row found when compiling, with the part size it needs; no row: nEnd past any size.
struct KnownRow {
  QuoteFieldRow row;
  int nEnd;
};

// Entry t: the row of nCode in part type t.
template <QuotePart ePart, int nCode>
constexpr std::array<KnownRow, kTickPartTypes + 1> RowsOf() {
  std::array<KnownRow, kTickPartTypes + 1> rows{};
  for (KnownRow& known : rows) known.nEnd = 0x7FFFFFFF;
  // One pass over the table, no pointers: compilers differ on comparing them while compiling.
  for (const QuoteFieldRow& row : kQuoteLayout) {
    if (row.ePart != ePart || row.nCode != nCode) continue;
    KnownRow& known = rows[row.nType];
    known.row = row;
    known.nEnd = row.nOffset + QuoteFieldWidth(row.eKind);
  }
  return rows;
}
template <QuotePart ePart, int nCode>
inline constexpr std::array<KnownRow, kTickPartTypes + 1> kRowsOf = RowsOf<ePart, nCode>();

inline int RowValue(const unsigned char* pPart, int nSize, const KnownRow& known) {
  if (known.nEnd > nSize) return QUOTE_NO_VALUE;
  return QuoteFieldValue(pPart, known.row);
}

}  // namespace quote_reader_internal

// Q(c) and T(c) for a code known when compiled, for the reads made on every notification: its
// rows are found when compiling, not looked up on each read.
template <int nCode>
int QuotePartValueOf(const QuoteRecord* pQuote) {
  using namespace quote_reader_internal;
  if (!HasQuotePart(pQuote)) return QUOTE_NO_VALUE;
  const KnownRow& known = kRowsOf<QuotePart::QUOTE, nCode>[pQuote->nQuoteType];
  return RowValue(QuoteRecordQuotePart(pQuote), pQuote->nQuoteSize, known);
}
template <int nCode>
int TickPartValueOf(const QuoteRecord* pQuote) {
  using namespace quote_reader_internal;
  if (!HasTickPart(pQuote)) return QUOTE_NO_VALUE;
  const KnownRow& known = kRowsOf<QuotePart::TICK, nCode>[pQuote->nTickType];
  return RowValue(QuoteRecordTickPart(pQuote), pQuote->nTickSize, known);
}

#endif  // SRC_QUOTE_QUOTE_READER_H_
