// Quote fields as values and as the texts a user is shown.
//
// A value is a 32-bit integer in the record's own scaling, or QUOTE_NO_VALUE; a text is CP950
// bytes, "--" for a value that is missing. Every read is guarded: a null record, an absent part or
// a field the part type lacks gives no value, never an error. Pure functions of the record and of
// the symbol directory, called on the host's user-interface thread.
#ifndef SRC_QUOTE_QUOTE_VALUES_H_
#define SRC_QUOTE_QUOTE_VALUES_H_

#include "platform/afx/afx.h"
#include "sdk/directory.h"
#include "sdk/quote_record.h"

// The value of quote-field code nCode, with its display text in strText. strText is emptied
// first. A null record or a code this operation does not know gives QUOTE_NO_VALUE with strText
// left empty; a known code gives "--" when it has no value. Code 48 is the current price (the
// tick part's, else the quote part's; code 49 for symbol type 17), code 5 the settlement code.
// Codes known: 3, 5, 6, 10, 11, 13-15, 17, 27, 47-52, 66, 72, 74, 78-80, 82, 83, 128, 229, 1001.
int QuoteFieldValue(const QuoteRecord* pQuote, int nCode, CString& strText);

// A raw price of the record's symbol as shown: with the symbol's decimals and its tick's display
// decimals (at most 4); "--" when the symbol is not in the directory.
CString QuotePriceText(const QuoteRecord* pQuote, int nRaw);

// For a caller that looks at every notification and has looked its symbol up once (null: not in
// the directory): the values of codes 48 and 5 as QuoteFieldValue answers them, without their
// texts.
int SymbolCurrentPrice(const QuoteRecord* pQuote, const CSymbol* pSymbol);
int SymbolSettlementCode(const QuoteRecord* pQuote, const CSymbol* pSymbol);
// The number the price text of nRaw reads as (strtod of QuotePriceText's text, 0 for "--"),
// made without the text and without the heap.
double SymbolPriceNumber(const CSymbol* pSymbol, int nRaw);

// "%d" of nValue, or "--" for QUOTE_NO_VALUE.
CString QuoteNumberText(int nValue);

#endif  // SRC_QUOTE_QUOTE_VALUES_H_
