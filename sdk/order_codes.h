// The codes of the order settings and of CZedodoOrder: product type (m_eType), side (m_eBS,
// m_eBS1, m_eBS2), trade kind (m_eOT), price type (m_ePT), how the price is taken (m_eWPT),
// position (m_eOffset) and time in force (m_eCond). The fields stay plain ints in the shared
// records; these names are the one place their values are written, for the plug-in and hosts alike.
// No includes: a host may take this header alone.
#ifndef OCO_SDK_ORDER_CODES_H_
#define OCO_SDK_ORDER_CODES_H_

namespace order_code {

// m_eType. The host numbers its products 0 to 6.
enum ProductType {
  kStock = 0,
  kFuture = 1,
  kOption = 2,
  kOptionSpread = 3,  // two legs, never triggered by its own quotes
  kSecurities4 = 4,   // the host's other securities types: worded as stock, without time in force
  kSecurities5 = 5,
  kTwoLeg = 6,
  kLastProductType = 6,
  kNoProductType = 99,  // an order not yet filled from settings
};

// Whether product type eType orders two legs (m_strProdID and m_strProdID2).
constexpr bool IsTwoLegged(int eType) { return eType == kOptionSpread || eType == kTwoLeg; }

// m_eBS, m_eBS1, m_eBS2: characters.
enum Side {
  kBuy = 'B',
  kSell = 'S',
  kNoSide = 'N',  // a leg that is not used
};

// m_eOT. The odd kinds below 9 are margin purchases and the even ones short sales, in the host's
// own numbering.
enum TradeKind {
  kCash = 0,
  kMargin = 1,
  kShort = 2,
  kMargin3 = 3,
  kShort4 = 4,
  kMargin5 = 5,
  kShort6 = 6,
  kMargin7 = 7,
  kShort8 = 8,
  kDayTrade = 9,
  kLastTradeKind = 9,
};

// m_ePT.
enum PriceType {
  kLimit = 0,  // at m_fPrice, or m_nSpread ticks from the market (m_eWPT)
  kLimitUp = 1,
  kLimitDown = 2,
  kFlat = 3,
  kMarket = 4,
  kIOCPrice = 5,
  kRangeMarket = 24,
};

// m_eWPT: where a limit order's price comes from.
enum WherePrice {
  kFixedPrice = 0,   // m_fPrice
  kMarketTicks = 1,  // the market price moved by m_nSpread ticks
};

// m_eOffset.
enum Position {
  kOpen = 0,
  kClose = 1,
  kAutoPosition = 2,
  kDayTradePosition = 3,
  kNoPosition = 5,
};

// m_eCond: characters.
enum TimeInForce {
  kROD = 'R',
  kIOC = 'I',
  kFOK = 'F',
  kNoTimeInForce = ' ',
};

}  // namespace order_code

#endif  // OCO_SDK_ORDER_CODES_H_
