// Any quote record a host may hand over, through every part reader, every quote-field code and the
// symbol facts. The record's declared part sizes are kept within the bytes given, as a host's
// records are; everything else is the input's.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <vector>

#include "host/hostlib/registry.h"
#include "sdk/quote_layout.h"
#include "src/quote/quote_reader.h"
#include "src/quote/quote_values.h"
#include "src/quote/symbol_info.h"

namespace {

// Every code of the layout table and of the value codes, plus a few no table carries.
const std::vector<int>& Codes() {
  static const std::vector<int> s_codes = [] {
    std::set<int> codes = {0,  1,  3,  5,  6,  10, 11, 13, 14, 15, 17,  27,  47,   48,   49, 50,
                           51, 52, 66, 72, 74, 78, 79, 80, 82, 83, 128, 229, 1001, 9999, -1};
    for (int i = 0; i < kQuoteLayoutRows; ++i) codes.insert(kQuoteLayout[i].nCode);
    return std::vector<int>(codes.begin(), codes.end());
  }();
  return s_codes;
}

void FillRegistry() {
  hostkit::Registry& reg = hostkit::Registry::Instance();
  reg.Clear();
  reg.AddLadder(hostkit::KitLadder{7, 2, 0, {{0, 1000, 1}, {1000, 0x7FFFFFFF, 5}}});
  reg.AddLadder(hostkit::KitLadder{8, 30, 0, {{0, 0x7FFFFFFF, 3}}});
  reg.AddExchange(hostkit::KitExchange{1, "TW"});
  reg.AddExchange(hostkit::KitExchange{2, "TF"});
  const char* const codes[] = {"2330", "TXF", "A"};
  for (int i = 0; i < 3; ++i) {
    hostkit::KitSymbol symbol;
    symbol.strCode = codes[i];
    symbol.strExchange = i == 0 ? "TW" : "TF";
    symbol.strID = symbol.strCode + "." + symbol.strExchange;
    symbol.strName = symbol.strCode;
    symbol.nType = i == 2 ? 17 : i + 1;
    symbol.nDP = i * 2;
    symbol.nSpreadType = i == 2 ? 8 : 7;
    symbol.nLotSize = i == 0 ? 1000 : 0;
    reg.AddSymbol(symbol);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool s_bFilled = (FillRegistry(), true);
  (void)s_bFilled;
  if (nSize < sizeof(QuoteRecord) || nSize > 4096) return 0;
  // A buffer of exactly the record's length, so that a read past it is seen.
  std::vector<uint8_t> bytes(pData, pData + nSize);
  QuoteRecord header;
  memcpy(&header, bytes.data(), sizeof header);
  const int nRoom = static_cast<int>(nSize - sizeof(QuoteRecord));
  if (header.nQuoteSize > nRoom) header.nQuoteSize = nRoom;
  const int nQuoteBytes = header.nQuoteSize > 0 ? header.nQuoteSize : 0;
  if (header.nTickSize > nRoom - nQuoteBytes) header.nTickSize = nRoom - nQuoteBytes;
  memcpy(bytes.data(), &header, sizeof header);
  const QuoteRecord* pQuote = reinterpret_cast<const QuoteRecord*>(bytes.data());

  for (int nCode : Codes()) {
    QuoteDoubleToInt(ReadQuotePart(pQuote, nCode));
    QuoteDoubleToInt(ReadTickPart(pQuote, nCode));
    QuotePartValue(pQuote, nCode);
    TickPartValue(pQuote, nCode);
    CString strText;
    QuoteFieldValue(pQuote, nCode, strText);
  }
  QuotePriceText(pQuote, header.nPrice);
  QuoteNumberText(header.nPrice);
  QuoteSymbolID(pQuote);
  QuoteExchangeID(pQuote);
  QuoteSymbolType(pQuote);
  QuoteLotSize(pQuote);
  int nDecimals = 0;
  if (QuoteTickSize(pQuote, header.nPrice, &nDecimals) < 1 || nDecimals < 0) abort();
  HasQuotePart(pQuote);
  HasTickPart(pQuote);
  return 0;
}
