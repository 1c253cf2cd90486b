// One condition's results worked out as the run's ticks pass, without holding them.
#ifndef HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
#define HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_

#include <stddef.h>

#include <optional>
#include <vector>

#include "host/ocohost/events/event.h"
#include "host/ocohost/events/run_results.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/equity.h"
#include "host/ocohost/market/fills.h"
#include "host/ocohost/market/tick_calendar.h"

namespace ocohost {

// One condition's results (events/run_results.h) worked out as the ticks pass: the orders of its
// SEND events met by the simulated market once the ticks have passed their moment, the equity's
// figures, the trigger's range and the mark. Holds the orders still open and at most the current
// second's ticks, never the run's ticks.
class RunCollector {
 public:
  RunCollector(const Session& session, const TickCalendar& calendar);
  // Whether the results need the ticks of nSymbol: the trigger's and the ordered symbols' (the
  // order's symbol, its second leg m_strProdID2, the trigger).
  bool Wants(int nSymbol) const {
    return nSymbol == m_wanted[0] || nSymbol == m_wanted[1] || nSymbol == m_wanted[2];
  }
  // A tick of a wanted symbol, in the run's order, once the calendar has it and the condition's
  // replay has played it; events: the condition's timeline as it stands then (its SEND events
  // only grow, in time order).
  void Push(const Tick& tick, const std::vector<Event>& events);
  // After the run's last tick (every tick in the calendar): the results Summarize gives for the
  // same ticks and the same events.
  RunSummary Finish(const std::vector<Event>& events);

 private:
  // The orders of the SEND events before tBefore not taken yet, to the market.
  void TakeOrders(const std::vector<Event>& events, __time64_t tBefore) {
    if (m_nEvent < events.size()) TakeNewOrders(events, tBefore);
  }
  void TakeNewOrders(const std::vector<Event>& events, __time64_t tBefore);
  // The market's new fill parts, costed, to the equity.
  void BookNewParts();
  // The mark and the trigger's counts and range.
  void Scan(const Tick& tick);

  // What the ledger needs of an order's fills.
  struct Booking {
    int nSymbol = -1;
    bool bSell = false;
    PartCoster coster;
  };

  const Session& m_session;
  const TickCalendar& m_calendar;
  RunSummary m_s;  // the fields known before the end, and the counts
  int m_wanted[3];
  OrderMarket m_market;
  std::vector<Booking> m_bookings;  // one an order, as its parts come
  EquityFold m_equity;
  size_t m_nEvent = 0;  // the first event not looked at
  std::optional<HoursAt> m_orderedHours;
  std::optional<HoursAt> m_triggerHours;
  // The mark and the range; nSymbol -1 before one.
  Tick m_mark = kNoTick;
  Tick m_high = kNoTick;
  Tick m_low = kNoTick;
  static constexpr Tick kNoTick = {0, 0, 0, 0, -1, 0, 0, '0'};
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
