// The QuoteRecords of a replay: one record per symbol, built once by the host kit's builder; each
// tick patches its flags, time, price and settlement code in place, so that a million ticks cost
// no allocation and no rebuilding. The conditions of one session share a feed: a tick's record is
// the same for every task that watches its symbol, and a feed per condition would hold every
// symbol's record once per condition.
#ifndef HOST_OCOHOST_PLAY_QUOTE_FEED_H_
#define HOST_OCOHOST_PLAY_QUOTE_FEED_H_

#include <memory>
#include <vector>

#include <windows.h>

#include "host/kit/quote_record_builder.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "sdk/quote_record.h"

namespace ocohost {

class QuoteFeed {
 public:
  // Quote part type 1 (it carries the settlement code) and tick part type 1 (time, price).
  static constexpr int kQuoteType = 1;
  static constexpr int kTickType = 1;

  // A slot per symbol of session, its record built on the symbol's first tick. session must
  // outlive the feed.
  explicit QuoteFeed(const Session& session);

  // The record of one tick, whose symbol must be one of the session's. It stays valid, and is
  // overwritten, until the next call for the same symbol. wFlags is 0 when nLastDate, the date of
  // the caller's previous record of the symbol, is not the tick's (its first record of a day, so
  // that the trading windows are read afresh), and 1 otherwise.
  QuoteRecord* Record(const Tick& tick, int nLastDate);
  // TickPrice of the tick, remembered by its units: a price is two divisions, and a symbol keeps
  // coming back to a few.
  double Price(const Tick& tick);

 private:
  // A symbol's recent prices by their units. The zeros stand as they are: 0 units are 0.
  struct PriceMemo {
    static constexpr size_t kSize = 64;
    int nRaw[kSize] = {};
    double fPrice[kSize] = {};
  };
  struct Slot {
    hostkit::QuoteRecordBuilder builder;
    std::vector<BYTE> bytes;
    std::unique_ptr<PriceMemo> memo;  // made on the symbol's first tick
    int nLastTime;  // HHMMSS, and nSeconds its seconds of the day: ticks come many a second
    int nSeconds;
    // The four fields below are 32-bit integers and a byte, as the layout has them: plain
    // stores, without StoreInt's test of each kind.
    bool bPlain;
    // In bytes, once built: tick codes 47, 48, 49 and quote code 5.
    hostkit::QuoteRecordBuilder::Place seconds, price, price17, settlement;
  };

  const Session& m_session;
  std::vector<Slot> m_slots;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_QUOTE_FEED_H_
