// The simulated market: what becomes of each order the plug-in sent, decided from the order's
// own fields and the ticks of its symbol. Small and deterministic, so that a replay's results
// can be compared run to run:
//
// - An order reaches the market when the host hands it over (the SendOrders call). The price at
//   the send is the symbol's last tick at or before that moment (or, before its first trade, its
//   next tick); the ticks that follow are the ones after that moment.
// - Price type "limit" is a limit order at the order's price; every other price type is taken
//   as a market order (the session knows no limit-up, limit-down or flat prices).
// - A market order fills at the price of the tick it meets. A limit buy fills at the first tick
//   at or below its price (a sell: at or above): at the send's own tick at that tick's price,
//   which is at least as good as its own; later, while it rests, at its own price.
// - The market keeps to the ordered symbol's trading windows, bounds included, as the plug-in
//   tests its trigger: only ticks inside them fill. An order handed over inside a window meets
//   the last tick of that window at or before the send (else the next one); a ROD (or an order
//   without a time in force) then rests until the last window of that day ends and expires
//   there, its unfilled part cancelled. IOC and FOK meet only the send's tick: IOC fills what it
//   can there and cancels the rest; FOK fills whole there or is cancelled. Handed over outside
//   the windows, a limit ROD waits for the next window to open and its first tick, then follows
//   the same rule; every other order is rejected.
// - A tick fills at most the session's lots_per_tick of an order (none: the whole order), so
//   that an order can fill in parts; every order meets every tick on its own.
#ifndef HOST_OCOHOST_MARKET_FILLS_H_
#define HOST_OCOHOST_MARKET_FILLS_H_

#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/event.h"

namespace ocohost {

enum class FillOutcome {
  FILLED,
  PARTLY_FILLED,  // IOC: the rest cancelled; ROD: the rest still resting at the end
  CANCELLED,
  RESTING,
  EXPIRED,   // a ROD at the end of its trading day, with or without fills before
  REJECTED,  // handed over outside the trading windows
};

// "filled", "partly_filled", "cancelled", "resting", "expired", "rejected".
const char* FillOutcomeName(FillOutcome eOutcome);

// One tick's fill of an order.
struct FillPart {
  __time64_t t = 0;
  int nLots = 0;
  double fPrice = 0.0;
};

struct OrderFill {
  int nSequence = 0;       // 1 up, in the order the orders reached the market
  __time64_t tArrive = 0;  // the SendOrders call
  SentOrder order;
  bool bMarket = false;        // filled as a market order
  bool bHasSendPrice = false;  // false: the symbol never traded
  double fSendPrice = 0.0;     // the market's price at the send
  FillOutcome eOutcome = FillOutcome::RESTING;
  int nFilledLots = 0;
  __time64_t tFill = 0;     // the last fill; 0 without one
  double fFillPrice = 0.0;  // lot-weighted average of the fills; 0 without one
  std::vector<FillPart> parts;
};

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

// The rules above, for --help.
const char* FillModelHelp();

// What the market makes of one order that arrives at tArrive. ticks in time order.
OrderFill FillOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                    __time64_t tArrive);

// Every order of the SEND events, numbered in send order.
std::vector<OrderFill> FillOrders(const Session& session, const std::vector<Tick>& ticks,
                                  const std::vector<Event>& events);

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_FILLS_H_
