#include "host/ocohost/quote_feed.h"

namespace ocohost {

QuoteFeed::QuoteFeed(const Session& session) {
  m_slots.reserve(session.symbols.size());
  for (const SessionSymbol& symbol : session.symbols) {
    m_slots.push_back(Slot{hostkit::QuoteRecordBuilder(symbol.nExchangeCode, symbol.kit.strCode,
                                                       kQuoteType, kTickType),
                           {},
                           0});
  }
}

QuoteRecord* QuoteFeed::Record(const Tick& tick) {
  Slot& slot = m_slots[tick.nSymbol];
  const int nSeconds = tick.nTime / 10000 * 3600 + tick.nTime / 100 % 100 * 60 + tick.nTime % 100;
  slot.builder.SetFlags(tick.nDate == slot.nLastDate ? 1 : 0)
      .SetTime(tick.nTime)
      .SetPrice(tick.nRaw);
  slot.nLastDate = tick.nDate;
  slot.builder.Tick(47, nSeconds);
  slot.builder.Tick(48, tick.nRaw);
  slot.builder.Tick(49, tick.nRaw);  // the current price of symbol type 17
  slot.builder.Quote(5, static_cast<BYTE>(tick.cSettlement));
  slot.builder.BuildInto(slot.bytes);
  return hostkit::AsQuoteRecord(slot.bytes);
}

}  // namespace ocohost
