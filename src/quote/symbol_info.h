// Symbol facts of a QuoteRecord, from the host's symbol directory and tick ladders.
//
// A record names its symbol by a numeric exchange code and a code text; these functions turn that
// into the directory's symbol id and ask the directory afresh on every call (nothing is cached).
// Facts that cannot be found give "" or QUOTE_NO_VALUE, never an error. Called on the host's
// user-interface thread. A look-up makes no heap allocation for ids of up to 15 characters.
#ifndef SRC_QUOTE_SYMBOL_INFO_H_
#define SRC_QUOTE_SYMBOL_INFO_H_

#include <string>

#include "platform/afx/afx.h"
#include "sdk/directory.h"
#include "sdk/quote_record.h"

// The symbol id, code + "." + exchange text: the code text up to its first NUL (at most 21
// bytes), blanks around it removed. "" for a null record, an exchange the directory does not
// know, or an empty code or exchange text.
CString QuoteSymbolID(const QuoteRecord* pQuote);

// CSymbol::GetExchangeID / GetSymbType of the record's symbol; QUOTE_NO_VALUE when the record is
// null or its symbol is not found.
int QuoteExchangeID(const QuoteRecord* pQuote);
int QuoteSymbolType(const QuoteRecord* pQuote);

// Shares per lot: the quote part's own code 128 when it is neither missing nor 0; else 1 for
// symbol type 1 or a directory lot size of 1 or less, else the directory's. QUOTE_NO_VALUE for a
// null record, a quote part that is absent or of a type outside 1 ... 26 (the directory is then
// not asked), or a symbol that is not found.
int QuoteLotSize(const QuoteRecord* pQuote);

// The tick size at the raw price nRaw in the symbol's raw units (10^-dp), never below 1; and,
// when pnDecimals is not null, the decimals with which the symbol's prices are shown (never
// negative). A symbol not found, of type 0 or without a ladder has a tick of 1. A ladder written
// more than 9 places away from the symbol's decimals counts as no ladder.
int QuoteTickSize(const QuoteRecord* pQuote, int nRaw, int* pnDecimals);

// For the quote values, which look a symbol up once and ask several questions of it.
//
// Fills *pSymbol and returns true when the record's symbol is in the directory; false (and
// *pSymbol untouched) otherwise.
bool QuoteFindSymbol(const QuoteRecord* pQuote, CSymbol* pSymbol);
// QuoteSymbolID into pBuffer (nSize bytes, the terminator included) for a caller that looks at
// every notification: its length; 0 where QuoteSymbolID gives ""; -1, pBuffer untouched, when it
// does not fit.
int QuoteSymbolIDInto(const QuoteRecord* pQuote, char* pBuffer, int nSize);
// False when the record's symbol id cannot equal pszID (nLength bytes) ignoring letter case: a
// test of the code text alone, which asks the directory nothing. True says nothing.
bool QuoteCodeMayName(const QuoteRecord* pQuote, const char* pszID, int nLength);
// Both of the above for a caller that watches one id: false when QuoteCodeMayName refuses
// strWatched (the directory is then not asked) or QuoteSymbolID would give ""; else true with
// *ppID at the record's id: strWatched itself when the id is it byte for byte, else the id made
// in *pScratch. No heap for ids of up to 15 characters.
bool QuoteIDIfMayName(const QuoteRecord* pQuote, const std::string& strWatched,
                      std::string* pScratch, const std::string** ppID);
// QuoteFindSymbol for an id already made (nLength bytes).
bool FindSymbolByID(const char* pszID, int nLength, CSymbol* pSymbol);
bool FindSymbolByID(const std::string& strID, CSymbol* pSymbol);
// QuoteTickSize for a symbol already looked up; null stands for a symbol that was not found.
int SymbolTickSize(const CSymbol* pSymbol, int nRaw, int* pnDecimals);
// Its decimals alone, for a price read on every notification.
int SymbolShownDecimals(const CSymbol* pSymbol, int nRaw);

#endif  // SRC_QUOTE_SYMBOL_INFO_H_
