// QuoteRecord: one quote or tick notification as the host's quote proxy hands it over.
//
// A packed 53-byte header names the symbol and carries a time and a price; the quote part
// (quote-part size bytes) follows it, then the tick part. Which fields a part holds, and where,
// depends on its type: see sdk/quote_layout.h. Records are read in place and never written by the
// plug-in.
#ifndef OCO_SDK_QUOTE_RECORD_H_
#define OCO_SDK_QUOTE_RECORD_H_

#include <windows.h>

#include "sdk/layout_check.h"

// The no-value marker of every quote field value, and the reader's double for it.
constexpr int QUOTE_NO_VALUE = -2147483647 - 1;
constexpr double QUOTE_NO_VALUE_DOUBLE = -2147483648.0;

constexpr int QUOTE_CODE_LENGTH = 21;

#pragma pack(push, 1)
struct QuoteRecord {
  WORD wFlags;  // 0: the trading windows are to be read afresh
  SHORT nExchange;
  char szCode[QUOTE_CODE_LENGTH];  // NUL-terminated unless all 21 bytes are used
  int nQuoteType;
  int nQuoteSize;  // 0 or less: no quote part
  int nTime;       // HHMMSS
  int nTickType;
  int nTickSize;  // 0 or less: no tick part
  int nReserved;
  int nPrice;  // raw, in units of 10^-dp of the symbol
};
#pragma pack(pop)

OCO_SDK_CHECK_SIZE(QuoteRecord, 53);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nExchange, 2);
OCO_SDK_CHECK_OFFSET(QuoteRecord, szCode, 4);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nQuoteType, 25);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nQuoteSize, 29);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nTime, 33);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nTickType, 37);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nTickSize, 41);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nReserved, 45);
OCO_SDK_CHECK_OFFSET(QuoteRecord, nPrice, 49);

// Where the parts begin. A part with a size of 0 or less takes no room.
inline const BYTE* QuoteRecordQuotePart(const QuoteRecord* pQuote) {
  return reinterpret_cast<const BYTE*>(pQuote) + sizeof(QuoteRecord);
}
inline const BYTE* QuoteRecordTickPart(const QuoteRecord* pQuote) {
  return QuoteRecordQuotePart(pQuote) + (pQuote->nQuoteSize > 0 ? pQuote->nQuoteSize : 0);
}

#endif  // OCO_SDK_QUOTE_RECORD_H_
