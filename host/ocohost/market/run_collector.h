// One condition's results worked out as the run's ticks pass, without holding them.
#ifndef HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
#define HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_

#include <stddef.h>

#include <memory>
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
// figures, the trigger's range and the mark (the calendar's scans). Holds the orders still open
// and at most the current second's ticks, never the run's ticks; until its first order, nothing.
class RunCollector {
 public:
  // Watches in calendar the symbols it wants; before the calendar's first tick.
  RunCollector(const Session& session, TickCalendar& calendar);
  ~RunCollector();
  RunCollector(const RunCollector&) = delete;
  RunCollector& operator=(const RunCollector&) = delete;
  // Whether the results need the ticks of nSymbol: the trigger's and the ordered symbols' (the
  // order's symbol, its second leg m_strProdID2, the trigger).
  bool Wants(int nSymbol) const {
    return nSymbol == m_wanted[0] || nSymbol == m_wanted[1] || nSymbol == m_wanted[2];
  }
  // A tick of a wanted symbol, in the run's order, just after the calendar has it and once the
  // condition's replay has played it; events: the condition's timeline as it stands then (its
  // SEND events only grow, in time order). The ticks before the events' first SEND may be left
  // out, every one after the first pushed may not: the collector starts from the calendar.
  void Push(const Tick& tick, const std::vector<Event>& events) {
    if (!m_p) Wake(true);
    PushBusy(tick, events);
  }
  // After the run's last tick (every tick in the calendar): the results Summarize gives for the
  // same ticks and the same events. Once.
  RunSummary Finish(const std::vector<Event>& events);

 private:
  struct Busy;

  // The market and the ledger as the ticks up to the calendar's last (bBeforeLast: before it)
  // would have left them with no order.
  void Wake(bool bBeforeLast);
  void PushBusy(const Tick& tick, const std::vector<Event>& events);
  // The orders of the SEND events before tBefore not taken yet, to the market.
  void TakeOrders(const std::vector<Event>& events, __time64_t tBefore);
  void TakeNewOrders(const std::vector<Event>& events, __time64_t tBefore);
  // The market's new fill parts, costed, to the equity.
  void BookNewParts();

  const Session& m_session;
  const TickCalendar& m_calendar;
  // The ordered symbol, its second leg, the trigger.
  int m_wanted[3];
  std::unique_ptr<Busy> m_p;  // from the first tick pushed
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
