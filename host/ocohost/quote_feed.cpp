#include "host/ocohost/quote_feed.h"

#include <string.h>

#include "host/kit/quote_record_builder.h"

namespace ocohost {

namespace {

// Where a field of one part lands in the record; -1 when the part type does not carry it.
int PlaceOf(QuotePart ePart, int nType, int nCode, QuoteFieldKind eKind) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr || pRow->eKind != eKind) return -1;
  const int nPart =
      static_cast<int>(sizeof(QuoteRecord)) +
      (ePart == QuotePart::TICK ? QuotePartSize(QuotePart::QUOTE, QuoteFeed::kQuoteType) : 0);
  return nPart + pRow->nOffset;
}

void Store32(std::vector<BYTE>& bytes, int nAt, int32_t n) {
  if (nAt >= 0) memcpy(bytes.data() + nAt, &n, sizeof n);
}

}  // namespace

QuoteFeed::QuoteFeed(const Session& session) {
  m_nTimeAt = PlaceOf(QuotePart::TICK, kTickType, 47, QuoteFieldKind::I32);
  m_nPriceAt = PlaceOf(QuotePart::TICK, kTickType, 48, QuoteFieldKind::I32);
  m_nPrice49At = PlaceOf(QuotePart::TICK, kTickType, 49, QuoteFieldKind::I32);
  m_nSettleAt = PlaceOf(QuotePart::QUOTE, kQuoteType, 5, QuoteFieldKind::I8);
  for (const SessionSymbol& symbol : session.symbols) {
    hostkit::QuoteRecordBuilder builder(symbol.nExchangeCode, symbol.kit.strCode, kQuoteType,
                                        kTickType);
    builder.Quote(5, '0');
    Slot slot;
    slot.bytes = builder.Build();
    m_slots.push_back(std::move(slot));
  }
}

QuoteRecord* QuoteFeed::Record(const Tick& tick) {
  Slot& slot = m_slots[tick.nSymbol];
  QuoteRecord* pQuote = reinterpret_cast<QuoteRecord*>(slot.bytes.data());
  pQuote->wFlags = tick.nDate == slot.nLastDate ? 1 : 0;
  slot.nLastDate = tick.nDate;
  pQuote->nTime = tick.nTime;
  pQuote->nPrice = tick.nRaw;
  const int nSeconds = tick.nTime / 10000 * 3600 + tick.nTime / 100 % 100 * 60 + tick.nTime % 100;
  Store32(slot.bytes, m_nTimeAt, nSeconds);
  Store32(slot.bytes, m_nPriceAt, tick.nRaw);
  Store32(slot.bytes, m_nPrice49At, tick.nRaw);
  if (m_nSettleAt >= 0) slot.bytes[m_nSettleAt] = static_cast<BYTE>(tick.cSettlement);
  return pQuote;
}

}  // namespace ocohost
