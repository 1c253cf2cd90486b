// The QuoteRecords of a replay: one record per symbol, built once by the host kit's builder; each
// tick patches its flags, time, price and settlement code in place, so that a million ticks cost
// no allocation and no rebuilding.
#ifndef HOST_OCOHOST_PLAY_QUOTE_FEED_H_
#define HOST_OCOHOST_PLAY_QUOTE_FEED_H_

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

  // A slot per symbol of session, its record built on the symbol's first tick; the session need
  // not outlive the feed.
  explicit QuoteFeed(const Session& session);

  // The record of one tick, whose symbol must be one of the session's. It stays valid, and is
  // overwritten, until the next call for the same symbol. wFlags is 0 on a symbol's first record of
  // a day, so that the trading windows are read afresh, and 1 otherwise.
  QuoteRecord* Record(const Tick& tick);

 private:
  struct Slot {
    hostkit::QuoteRecordBuilder builder;
    std::vector<BYTE> bytes;
    int nLastDate;
    int nLastTime;  // HHMMSS, and nSeconds its seconds of the day: ticks come many a second
    int nSeconds;
    // The four fields below are 32-bit integers and a byte, as the layout has them: plain
    // stores, without StoreInt's test of each kind.
    bool bPlain;
    // In bytes, once built: tick codes 47, 48, 49 and quote code 5.
    hostkit::QuoteRecordBuilder::Place seconds, price, price17, settlement;
  };

  std::vector<Slot> m_slots;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_QUOTE_FEED_H_
