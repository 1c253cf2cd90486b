/*
 * Turns replay ticks into the quote records a plug-in reads. Each symbol has one slot, in session
 * order, whose record is built at its first tick and then patched in place. A returned pointer
 * therefore shows that symbol's next tick once Record runs again.
 */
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
  if (slot.bytes.empty()) slot.builder.BuildInto(slot.bytes);
  QuoteRecord* pRecord = hostkit::AsQuoteRecord(slot.bytes);
  // HHMMSS to seconds since midnight: 90130 gives 32400 + 60 + 30 = 32490.
  const int nSeconds = tick.nTime / 10000 * 3600 + tick.nTime / 100 % 100 * 60 + tick.nTime % 100;
  // Compared before nLastDate is updated: 0 marks a symbol's first tick of a date.
  pRecord->wFlags = tick.nDate == slot.nLastDate ? 1 : 0;
  pRecord->nTime = tick.nTime;
  pRecord->nPrice = tick.nRaw;
  slot.nLastDate = tick.nDate;
  hostkit::QuoteRecordBuilder::PatchTick(pRecord, 47, nSeconds);
  hostkit::QuoteRecordBuilder::PatchTick(pRecord, 48, tick.nRaw);
  hostkit::QuoteRecordBuilder::PatchTick(pRecord, 49, tick.nRaw);  // the current price of type 17
  hostkit::QuoteRecordBuilder::PatchQuote(pRecord, 5, static_cast<BYTE>(tick.cSettlement));
  return pRecord;
}

}  // namespace ocohost
