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

#include <array>

#include "sdk/quote_layout.h"
#include "sdk/quote_record.h"

typedef double (*QuotePartReaderFn)(const void* pPart, int nCode);

extern const std::array<QuotePartReaderFn, kQuotePartTypes + 1> QuotePartReader;
extern const std::array<QuotePartReaderFn, kTickPartTypes + 1> TickPartReader;

// Whether the record has a quote part (a tick part) that the readers can read.
bool HasQuotePart(const QuoteRecord* pQuote);
bool HasTickPart(const QuoteRecord* pQuote);

// The reader's double for nCode in the record's quote (tick) part; QUOTE_NO_VALUE_DOUBLE when the
// record is null, the part absent, the code not carried, or the field past the part's size.
double ReadQuotePart(const QuoteRecord* pQuote, int nCode);
double ReadTickPart(const QuoteRecord* pQuote, int nCode);

// A reader's double as a quote value: truncated toward zero; QUOTE_NO_VALUE for
// -2147483648.0, for anything outside the 32-bit range and for NaN.
int QuoteDoubleToInt(double fValue);

// Q(c) and T(c): the two reads above, converted.
int QuotePartValue(const QuoteRecord* pQuote, int nCode);
int TickPartValue(const QuoteRecord* pQuote, int nCode);

#endif  // SRC_QUOTE_QUOTE_READER_H_
