#include "host/ocohost/market/fills.h"

#include <algorithm>
#include <cmath>

#include "sdk/order_codes.h"

namespace ocohost {

namespace {

// The first tick after moment t.
size_t FirstAfter(const std::vector<Tick>& ticks, __time64_t t) {
  return static_cast<size_t>(
      std::upper_bound(ticks.begin(), ticks.end(), t,
                       [](__time64_t tValue, const Tick& tick) { return tValue < tick.t; }) -
      ticks.begin());
}

class Filler {
 public:
  Filler(const Session& session, OrderFill* pFill) : m_session(session), m_fill(*pFill) {
    m_nLeft = std::max(m_fill.order.nLots, 0);
  }

  bool Done() const { return m_nLeft == 0; }

  // Offers one tick to the order, at tAt at the earliest; bOwnPrice: a resting limit fills at
  // its own price.
  void Offer(const Tick& tick, __time64_t tAt, int nLimitRaw, bool bOwnPrice) {
    const bool bBuy = m_fill.order.cSide != order_code::kSell;
    if (!m_fill.bMarket && (bBuy ? tick.nRaw > nLimitRaw : tick.nRaw < nLimitRaw)) return;
    const int nCap = m_session.market.nLotsPerTick;
    const int nLots = nCap > 0 ? std::min(nCap, m_nLeft) : m_nLeft;
    const double fPrice =
        bOwnPrice && !m_fill.bMarket ? m_fill.order.fPrice : TickPrice(m_session, tick);
    m_fValue += fPrice * nLots;
    m_fill.nFilledLots += nLots;
    m_fill.tFill = std::max(tick.t, tAt);
    m_fill.parts.push_back({m_fill.tFill, nLots, fPrice});
    m_nLeft -= nLots;
  }

  // Whether the whole order would fill at this tick.
  bool FillsWhole(const Tick& tick, int nLimitRaw) const {
    const bool bBuy = m_fill.order.cSide != order_code::kSell;
    if (!m_fill.bMarket && (bBuy ? tick.nRaw > nLimitRaw : tick.nRaw < nLimitRaw)) return false;
    const int nCap = m_session.market.nLotsPerTick;
    return nCap == 0 || nCap >= m_nLeft;
  }

  void Finish(bool bCancelRest, FillOutcome eUnfilled = FillOutcome::RESTING) {
    if (m_fill.nFilledLots > 0) m_fill.fFillPrice = m_fValue / m_fill.nFilledLots;
    if (m_nLeft == 0) {
      m_fill.eOutcome = FillOutcome::FILLED;
    } else if (eUnfilled != FillOutcome::RESTING) {
      m_fill.eOutcome = eUnfilled;
    } else if (m_fill.nFilledLots > 0) {
      m_fill.eOutcome = FillOutcome::PARTLY_FILLED;
    } else {
      m_fill.eOutcome = bCancelRest ? FillOutcome::CANCELLED : FillOutcome::RESTING;
    }
  }

 private:
  const Session& m_session;
  OrderFill& m_fill;
  int m_nLeft = 0;
  double m_fValue = 0.0;
};

// An order's limit in its symbol's raw units, held to what an int holds.
int LimitRaw(const SessionSymbol& symbol, double fPrice) {
  double fScale = 1.0;
  for (int i = 0; i < symbol.kit.nDP; ++i) fScale *= 10.0;
  const double fRaw = std::round(fPrice * fScale);
  return fRaw > 2e9 ? 2000000000 : fRaw < -2e9 ? -2000000000 : static_cast<int>(fRaw);
}

// Where an order of one symbol meets the ticks: the tick of its send and its trading day.
struct SendPoint {
  size_t nTick;  // ticks.size(): it meets none
  int nDay;      // yyyymmdd
};

// An order handed over outside the windows (a limit ROD waits for the open): the first tick of
// the symbol inside them after nAfter, whose day is its trading day.
SendPoint NextOpen(const std::vector<Tick>& ticks, size_t nAfter, int nSymbol,
                   const TradingHours& hours, int nDay) {
  for (size_t i = nAfter; i < ticks.size(); ++i) {
    if (ticks[i].nSymbol == nSymbol && hours.Inside(ticks[i].nTime)) return {i, ticks[i].nDate};
  }
  return {ticks.size(), nDay};
}

// An order handed over inside the window that starts at nWindowStart on nDay: the window's last
// tick of the symbol at or before the arrival (nAfter the first tick after it), else its next
// one that day (for an IOC or FOK: in that window).
SendPoint InWindow(const std::vector<Tick>& ticks, size_t nAfter, int nSymbol,
                   const TradingHours& hours, int nDay, int nWindowStart, bool bOneShot) {
  for (size_t i = nAfter; i-- > 0;) {
    if (ticks[i].nDate != nDay || ticks[i].nTime < nWindowStart) break;
    if (ticks[i].nSymbol == nSymbol) return {i, nDay};
  }
  for (size_t i = nAfter; i < ticks.size(); ++i) {
    if (ticks[i].nDate != nDay || (bOneShot && hours.WindowStart(ticks[i].nTime) != nWindowStart))
      break;
    if (ticks[i].nSymbol == nSymbol && hours.Inside(ticks[i].nTime)) return {i, nDay};
  }
  return {ticks.size(), nDay};
}

bool IsOneShot(char cTimeInForce) {
  return cTimeInForce == order_code::kIOC || cTimeInForce == order_code::kFOK;
}

// From the send's tick on: the send's fill, then, for a ROD, the day's later ticks while it
// rests, and how it ends.
void FillFromSend(const Session& session, const std::vector<Tick>& ticks, int nSymbol,
                  const TradingHours& hours, SendPoint send, size_t nAfter, Filler* pFiller,
                  OrderFill* pFill) {
  const SentOrder& order = pFill->order;
  const int nLimitRaw = LimitRaw(session.symbols[nSymbol], order.fPrice);
  const Tick& sendTick = ticks[send.nTick];
  pFill->bHasSendPrice = true;
  pFill->fSendPrice = TickPrice(session, sendTick);
  if (order.cTimeInForce == order_code::kFOK && !pFiller->FillsWhole(sendTick, nLimitRaw)) {
    pFiller->Finish(true);
    return;
  }
  pFiller->Offer(sendTick, pFill->tArrive, nLimitRaw, false);
  if (IsOneShot(order.cTimeInForce)) {
    pFiller->Finish(true);
    return;
  }
  const size_t nNext = send.nTick >= nAfter ? send.nTick + 1 : nAfter;
  for (size_t i = nNext; i < ticks.size() && !pFiller->Done() && ticks[i].nDate == send.nDay; ++i) {
    const Tick& tick = ticks[i];
    if (tick.nSymbol == nSymbol && hours.Inside(tick.nTime)) {
      pFiller->Offer(tick, tick.t, nLimitRaw, true);
    }
  }
  // Expired once the session has gone past the day's close; resting when it ended before.
  const Tick& last = ticks.back();
  const bool bClosed =
      last.nDate > send.nDay || (last.nDate == send.nDay && last.nTime > hours.Close());
  pFiller->Finish(false, bClosed ? FillOutcome::EXPIRED : FillOutcome::RESTING);
}

}  // namespace

TradingHours::TradingHours(const SessionSymbol& symbol) {
  for (int w : symbol.kit.arrWindows) {
    if (w < 0) continue;
    const int nStart = w / 10000 * 100, nEnd = w % 10000 * 100;
    if (nStart > nEnd) continue;
    m_windows.push_back({nStart, nEnd});
    m_nClose = std::max(m_nClose, nEnd);
  }
}

int TradingHours::WindowStart(int nTime) const {
  for (const auto& w : m_windows) {
    if (w.first <= nTime && nTime <= w.second) return w.first;
  }
  return -1;
}

const char* FillOutcomeName(FillOutcome eOutcome) {
  switch (eOutcome) {
    case FillOutcome::FILLED:
      return "filled";
    case FillOutcome::PARTLY_FILLED:
      return "partly_filled";
    case FillOutcome::CANCELLED:
      return "cancelled";
    case FillOutcome::RESTING:
      return "resting";
    case FillOutcome::EXPIRED:
      return "expired";
    case FillOutcome::REJECTED:
      return "rejected";
  }
  return "?";
}

const char* FillModelHelp() {
  return R"(The orders sent meet a simulated market, which decides from each order's own fields
and the ticks of its symbol:
  - an order arrives when the host hands it over; the price at the send is the symbol's last
    tick at or before that moment (before its first trade: its next tick)
  - price type "limit" is a limit order at the order's price; every other price type is taken
    as a market order and fills at the price of the tick it meets
  - a limit buy fills at the first tick at or below its price (a sell: at or above): at the
    send's tick at that tick's price, later at its own price
  - only ticks inside the ordered symbol's trading windows fill, bounds included (a window
    09:00-13:30 takes 09:00:00 to 13:30:00); a symbol without windows never trades
  - handed over inside a window, an order meets the last tick of that window at or before the
    send (else the next one); ROD (or no time in force) then rests until the last window of
    that day ends and expires there, its unfilled part cancelled; IOC and FOK meet only the
    send's tick: IOC fills what it can and cancels the rest, FOK fills whole or is cancelled
  - handed over outside the windows, a limit ROD waits for the next window's first tick and
    then follows the rule above; every other order is rejected
  - a tick fills at most [market] lots_per_tick of an order (0: all of it)
Every order ends filled, partly_filled, cancelled, resting (the session ended first), expired
or rejected. The summary after the timeline
and at the top of --json gives the firing, the fills, the average price, the slippage (per
volume unit, + a cost) against the level that fired and the price at the send, the position
the fills leave and its P&L at the ordered symbol's last price (price x volume units), then
the equity's figures: net, realized and unrealized P&L, the max drawdown and how long it
lasted, the share of the trading time with a position, orders and fills, a row per day.
)";
}

OrderFill MatchOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                     __time64_t tArrive) {
  OrderFill fill;
  fill.tArrive = tArrive;
  fill.order = order;
  fill.bMarket = order.nPriceType != order_code::kLimit;
  const bool bOneShot = IsOneShot(order.cTimeInForce);
  Filler filler(session, &fill);
  const int nSymbol = session.FindSymbol(order.strSymbol);
  if (nSymbol < 0 || order.nLots <= 0) {
    filler.Finish(bOneShot);
    return fill;
  }
  const TradingHours hours(session.symbols[nSymbol]);
  int nDay = -1, nClock = -1;
  SessionDateTime(tArrive, &nDay, &nClock);
  const int nWindowStart = hours.WindowStart(nClock);
  if (nWindowStart < 0 && (fill.bMarket || bOneShot)) {
    filler.Finish(true, FillOutcome::REJECTED);
    return fill;
  }
  const size_t nAfter = FirstAfter(ticks, tArrive);
  const SendPoint send =
      nWindowStart < 0 ? NextOpen(ticks, nAfter, nSymbol, hours, nDay)
                       : InWindow(ticks, nAfter, nSymbol, hours, nDay, nWindowStart, bOneShot);
  if (send.nTick == ticks.size()) {
    filler.Finish(bOneShot);
    return fill;
  }
  FillFromSend(session, ticks, nSymbol, hours, send, nAfter, &filler, &fill);
  return fill;
}

std::vector<OrderFill> MatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                   const std::vector<Event>& events) {
  std::vector<OrderFill> fills;
  for (const Event& event : events) {
    if (event.eKind != EventKind::SEND) continue;
    for (const SentOrder& order : event.orders) {
      fills.push_back(MatchOrder(session, ticks, order, event.t));
      fills.back().nSequence = static_cast<int>(fills.size());
    }
  }
  return fills;
}

}  // namespace ocohost
