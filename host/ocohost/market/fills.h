// The simulated market: what becomes of each order the plug-in sent, decided from the order's
// own fields and the ticks of its symbol. Small and deterministic, so that a replay's results
// can be compared run to run. Its rules are written once, as the text --help prints
// (FillModelHelp() in fills.cpp, which MatchOrder follows); beyond them, every order meets every
// tick on its own: orders do not share a tick's lots.
#ifndef HOST_OCOHOST_MARKET_FILLS_H_
#define HOST_OCOHOST_MARKET_FILLS_H_

#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/event.h"
#include "host/ocohost/events/run_results.h"

namespace ocohost {

// "filled", "partly_filled", "cancelled", "resting", "expired", "rejected".
const char* FillOutcomeName(FillOutcome eOutcome);

// A symbol's trading windows as clock times (HHMMSS), both bounds included as the plug-in tests
// its trigger: a window that starts after it ends holds no time, and a symbol without windows
// never trades.
class TradingHours {
 public:
  explicit TradingHours(const SessionSymbol& symbol);
  bool Inside(int nTime) const { return WindowStart(nTime) >= 0; }
  // The start of the window that holds nTime (the first one when windows overlap), or -1.
  int WindowStart(int nTime) const;
  // The end of the day's last window; -1 without windows.
  int Close() const { return m_nClose; }

 private:
  std::vector<std::pair<int, int>> m_windows;
  int m_nClose = -1;
};

// The market's rules as --help gives them, the one place they are written.
const char* FillModelHelp();

// What the market makes of one order that arrives at tArrive, by the rules of FillModelHelp();
// ticks in time order.
OrderFill MatchOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                     __time64_t tArrive);

// MatchOrder of every order of the SEND events, numbered in send order.
std::vector<OrderFill> MatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                   const std::vector<Event>& events);

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_FILLS_H_
