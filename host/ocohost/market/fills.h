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
#include "host/ocohost/market/symbol_slots.h"

namespace ocohost {

// "filled", "partly_filled", "cancelled", "resting", "expired", "rejected".
const char* FillOutcomeName(FillOutcome eOutcome);

// A symbol's trading windows as clock times (HHMMSS), both bounds included as the plug-in tests
// its trigger: a window that starts after it ends holds no time, and a symbol without windows
// never trades.
class TradingHours {
 public:
  TradingHours() = default;  // no windows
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

// A symbol's trading windows asked of tick after tick: ticks come many a second, and the answer
// is worked out once for each time.
class HoursAt {
 public:
  explicit HoursAt(const SessionSymbol& symbol) : m_hours(symbol) {}
  bool Inside(int nTime) {
    if (nTime != m_nTime) {
      m_nTime = nTime;
      m_bInside = m_hours.Inside(nTime);
    }
    return m_bInside;
  }

 private:
  TradingHours m_hours;
  int m_nTime = -1;
  bool m_bInside = false;
};

// The market's rules as --help gives them, the one place they are written.
const char* FillModelHelp();

// The orders met as the ticks pass, by the rules of FillModelHelp(): each order is taken once
// every tick up to its arrival has been seen and none after, then offered the later ticks. Holds
// each symbol's last tick and the orders that later ticks can still change.
class OrderMarket {
 public:
  explicit OrderMarket(const Session& session);
  // An order handed over at tArrive, numbered in the order taken; the ticks seen so far are
  // those at or before tArrive.
  void Take(const SentOrder& order, __time64_t tArrive);
  // The run's next tick of a symbol that orders may name.
  void Offer(const Tick& tick) {
    if (!m_open.empty()) OfferOpen(tick);
    m_last[tick.nSymbol] = tick;
  }
  // Whether a later tick can still change an order's fills.
  bool Waiting() const { return !m_open.empty(); }
  bool HasNewParts() const { return !m_newParts.empty(); }
  // The fill parts made since the last call, as (order index, part index); cleared by it.
  std::vector<std::pair<size_t, size_t>> TakeNewParts();
  const std::vector<OrderFill>& Orders() const { return m_orders; }
  // Every order's outcome once the run has ended at *pLast (null: it had no ticks).
  std::vector<OrderFill> Finish(const Tick* pLast);

  // An order that later ticks can still change, and where it stands.
  struct Open {
    enum Stage { kSendNext, kNextOpen, kResting };
    size_t nOrder = 0;  // into m_orders
    int nSymbol = -1;
    TradingHours hours;
    int nLimitRaw = 0;
    int nDay = 0;  // yyyymmdd of the arrival, then of the trading day
    int nWindowStart = -1;
    bool bOneShot = false;
    Stage eStage = kSendNext;
    int nLeft = 0;
    double fValue = 0.0;
  };

 private:
  void OfferOpen(const Tick& tick);
  void Send(Open* pOpen, const Tick& sendTick, int nDay);
  void Offer(Open* pOpen, const Tick& tick, __time64_t tAt, bool bOwnPrice);
  void Close(const Open& open, bool bCancelRest, FillOutcome eUnfilled = FillOutcome::RESTING);
  // Whether the order can no longer change; it leaves m_open then.
  bool Step(Open* pOpen, const Tick& tick);

  const Session& m_session;
  SymbolSlots<Tick> m_last;  // each symbol's last tick seen
  std::vector<OrderFill> m_orders;
  std::vector<Open> m_open;
  std::vector<Open> m_resting;  // ROD past their day, their outcome known at the end
  std::vector<std::pair<size_t, size_t>> m_newParts;
};

// What the market makes of one order that arrives at tArrive, by the rules of FillModelHelp();
// ticks in time order.
OrderFill MatchOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                     __time64_t tArrive);

// MatchOrder of every order of the SEND events, numbered in send order.
std::vector<OrderFill> MatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                   const std::vector<Event>& events);

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_FILLS_H_
