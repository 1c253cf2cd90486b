// The QuoteRecords of a replay: one record per symbol, made once by the host kit's builder and
// then rewritten in place for every tick (time, price, settlement code), so that a million ticks
// cost no allocation.
#ifndef HOST_OCOHOST_QUOTE_FEED_H_
#define HOST_OCOHOST_QUOTE_FEED_H_

#include <vector>

#include <windows.h>

#include "host/ocohost/session.h"
#include "host/ocohost/ticks.h"
#include "sdk/quote_layout.h"
#include "sdk/quote_record.h"

namespace ocohost {

class QuoteFeed {
 public:
  // Quote part type 1 (it carries the settlement code) and tick part type 1 (time, price).
  static constexpr int kQuoteType = 1;
  static constexpr int kTickType = 1;

  explicit QuoteFeed(const Session& session);

  // The record of one tick. It stays valid, and is overwritten, until the next call for the
  // same symbol. wFlags is 0 on a symbol's first record of a day, so that the trading windows
  // are read afresh, and 1 otherwise.
  QuoteRecord* Record(const Tick& tick);

 private:
  struct Slot {
    std::vector<BYTE> bytes;
    int nLastDate = 0;
  };

  std::vector<Slot> m_slots;
  // Byte places, from the record's start, of the fields rewritten per tick; -1: not carried.
  int m_nTimeAt = -1;     // tick code 47, seconds of the day
  int m_nPriceAt = -1;    // tick code 48
  int m_nPrice49At = -1;  // tick code 49, the current price of symbol type 17
  int m_nSettleAt = -1;   // quote code 5
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_QUOTE_FEED_H_
