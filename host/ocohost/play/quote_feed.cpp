/*
 * Turns ticks into the quote records and prices that a replay hands to its task. Each symbol has a
 * slot whose record is built on its first tick, when the places of the changing fields are looked
 * up once; later ticks only overwrite those fields. The places point into the slot's bytes, so
 * that buffer must not be resized after the build.
 */
#include "host/ocohost/play/quote_feed.h"

#include <string.h>

namespace ocohost {

namespace {

using Builder = hostkit::QuoteRecordBuilder;

bool IsWord(const Builder::Place& place) {
  return place.p != nullptr &&
         (place.eKind == QuoteFieldKind::I32 || place.eKind == QuoteFieldKind::U32 ||
          place.eKind == QuoteFieldKind::SETTLED_I32);
}

bool IsByte(const Builder::Place& place) {
  return place.p != nullptr &&
         (place.eKind == QuoteFieldKind::I8 || place.eKind == QuoteFieldKind::CHAR_DEFAULT);
}

}  // namespace

QuoteFeed::QuoteFeed(const Session& session) : m_session(session) {
  m_slots.reserve(session.symbols.size());
  for (const SessionSymbol& symbol : session.symbols) {
    m_slots.push_back(Slot{hostkit::QuoteRecordBuilder(symbol.nExchangeCode, symbol.kit.strCode,
                                                       kQuoteType, kTickType),
                           {},
                           nullptr,
                           -1,
                           0,
                           false,
                           {},
                           {},
                           {},
                           {}});
  }
}

QuoteRecord* QuoteFeed::Record(const Tick& tick, int nLastDate) {
  Slot& slot = m_slots[tick.nSymbol];
  if (slot.bytes.empty()) {
    slot.builder.BuildInto(slot.bytes);
    QuoteRecord* pBuilt = hostkit::AsQuoteRecord(slot.bytes);
    slot.seconds = Builder::Locate(pBuilt, QuotePart::TICK, 47);
    slot.price = Builder::Locate(pBuilt, QuotePart::TICK, 48);
    slot.price17 = Builder::Locate(pBuilt, QuotePart::TICK, 49);  // the current price of type 17
    slot.settlement = Builder::Locate(pBuilt, QuotePart::QUOTE, 5);
    // The plain stores write through the pointers unchecked, so one field that is missing or of
    // another kind turns them off for all four.
    slot.bPlain = IsWord(slot.seconds) && IsWord(slot.price) && IsWord(slot.price17) &&
                  IsByte(slot.settlement);
  }
  QuoteRecord* pRecord = hostkit::AsQuoteRecord(slot.bytes);
  if (tick.nTime != slot.nLastTime) {
    slot.nLastTime = tick.nTime;
    // HHMMSS to seconds of the day: 90130 gives 9 * 3600 + 1 * 60 + 30 = 32490.
    slot.nSeconds = tick.nTime / 10000 * 3600 + tick.nTime / 100 % 100 * 60 + tick.nTime % 100;
  }
  pRecord->wFlags = tick.nDate == nLastDate ? 1 : 0;
  pRecord->nTime = tick.nTime;
  pRecord->nPrice = tick.nRaw;
  if (slot.bPlain) {
    memcpy(slot.seconds.p, &slot.nSeconds, 4);
    memcpy(slot.price.p, &tick.nRaw, 4);
    memcpy(slot.price17.p, &tick.nRaw, 4);
    *slot.settlement.p = static_cast<BYTE>(tick.cSettlement);
  } else {
    Builder::StoreInt(slot.seconds, slot.nSeconds);
    Builder::StoreInt(slot.price, tick.nRaw);
    Builder::StoreInt(slot.price17, tick.nRaw);
    Builder::StoreInt(slot.settlement, static_cast<BYTE>(tick.cSettlement));
  }
  return pRecord;
}

double QuoteFeed::Price(const Tick& tick) {
  std::unique_ptr<PriceMemo>& pMemo = m_slots[tick.nSymbol].memo;
  if (pMemo == nullptr) pMemo = std::make_unique<PriceMemo>();
  PriceMemo& memo = *pMemo;
  // The cast keeps the index in range for negative units. Units 10000 and 10064 both fall on entry
  // 16, so the stored units are compared and the newcomer replaces the other.
  const size_t i = static_cast<unsigned>(tick.nRaw) % PriceMemo::kSize;
  if (memo.nRaw[i] != tick.nRaw) {
    memo.nRaw[i] = tick.nRaw;
    memo.fPrice[i] = TickPrice(m_session, tick);
  }
  return memo.fPrice[i];
}

}  // namespace ocohost
