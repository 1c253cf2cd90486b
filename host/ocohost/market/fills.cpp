/*
 * Matches the orders a run sent against its recorded ticks. FillOrders takes the SEND events in
 * turn and hands their orders to FillOrder, which picks the tick an order meets at its arrival and
 * then, if the order may rest, walks the later ticks of the same day. A Filler keeps the open
 * remainder and writes the parts into the order's OrderFill; its Finish comes last on every path,
 * because it settles the average price and the outcome. Orders share no state, so two of them can
 * both take the full lots of one tick.
 */
#include "host/ocohost/market/fills.h"

#include <algorithm>
#include <cmath>

namespace ocohost {

namespace {

const int kLimitPriceType = 0;

// The first tick after moment t.
size_t FirstAfter(const std::vector<Tick>& ticks, __time64_t t) {
  // The halving needs ticks sorted by time. A tick at exactly t counts as not after it, so an
  // order arriving at 10:00:00 can still meet a tick stamped 10:00:00.
  return static_cast<size_t>(
      std::upper_bound(ticks.begin(), ticks.end(), t,
                       [](__time64_t tValue, const Tick& tick) { return tValue < tick.t; }) -
      ticks.begin());
}

// The local date (yyyymmdd) and clock time (HHMMSS) of moment t.
void ClockOf(__time64_t t, int* pnDate, int* pnTime) {
  struct tm tm = {};
  // A clock of -1 lies in no window, so such an arrival takes the path of an order handed over
  // outside trading.
  if (!AfxLocalTime64(t, &tm)) {
    *pnDate = *pnTime = -1;
    return;
  }
  *pnDate = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  *pnTime = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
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
    const bool bBuy = m_fill.order.cSide != 'S';
    // Compared as scaled integers, so equality is exact: with two decimals a buy at 101.00 takes
    // 10100 and passes over 10101.
    if (!m_fill.bMarket && (bBuy ? tick.nRaw > nLimitRaw : tick.nRaw < nLimitRaw)) return;
    const int nCap = m_session.market.nLotsPerTick;
    // With a cap of 4, an order for 10 lots needs three matching ticks: 4, 4 and 2.
    const int nLots = nCap > 0 ? std::min(nCap, m_nLeft) : m_nLeft;
    const double fPrice =
        bOwnPrice && !m_fill.bMarket ? m_fill.order.fPrice : TickPrice(m_session, tick);
    m_fValue += fPrice * nLots;
    m_fill.nFilledLots += nLots;
    // The send's tick may be older than the order; the fill is then dated at the arrival, not
    // before it.
    m_fill.tFill = std::max(tick.t, tAt);
    m_fill.parts.push_back({m_fill.tFill, nLots, fPrice});
    m_nLeft -= nLots;
  }

  // Whether the whole order would fill at this tick.
  bool FillsWhole(const Tick& tick, int nLimitRaw) const {
    const bool bBuy = m_fill.order.cSide != 'S';
    if (!m_fill.bMarket && (bBuy ? tick.nRaw > nLimitRaw : tick.nRaw < nLimitRaw)) return false;
    const int nCap = m_session.market.nLotsPerTick;
    return nCap == 0 || nCap >= m_nLeft;
  }

  // A full fill wins over eUnfilled, which in turn wins over a partial fill: 4 of 10 lots at the
  // close end EXPIRED, with the 4 still counted and priced. An IOC passes no eUnfilled, so its 4
  // of 10 end PARTLY_FILLED; bCancelRest matters only when nothing filled.
  void Finish(bool bCancelRest, FillOutcome eUnfilled = FillOutcome::RESTING) {
    // Weighted by lots: 4 at 101 and 6 at 100 give 1004 / 10 = 100.4.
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
  // Falls as m_fill.nFilledLots rises, so the two add up to the order's lots.
  int m_nLeft = 0;
  double m_fValue = 0.0;
};

}  // namespace

TradingHours::TradingHours(const SessionSymbol& symbol) {
  for (int w : symbol.kit.arrWindows) {
    if (w < 0) continue;
    // One integer packs both bounds as HHMM: 9001330 splits into 900 and 1330, then becomes 90000
    // and 133000 to compare with HHMMSS clock times.
    const int nStart = w / 10000 * 100, nEnd = w % 10000 * 100;
    if (nStart > nEnd) continue;
    m_windows.push_back({nStart, nEnd});
    m_nClose = std::max(m_nClose, nEnd);
  }
}

// The start doubles as the window's identity when FillOrder asks whether two times share a window.
// Where windows touch, the first listed takes the shared second.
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

OrderFill FillOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                    __time64_t tArrive) {
  OrderFill fill;
  fill.tArrive = tArrive;
  fill.order = order;
  fill.bMarket = order.nPriceType != kLimitPriceType;
  const bool bOneShot = order.cTimeInForce == 'I' || order.cTimeInForce == 'F';
  // Built after fill.order is set, since the constructor reads the lots from it.
  Filler filler(session, &fill);
  const int nSymbol = session.FindSymbol(order.strSymbol);
  if (nSymbol < 0 || order.nLots <= 0) {
    filler.Finish(bOneShot);
    return fill;
  }
  const SessionSymbol& symbol = session.symbols[nSymbol];
  const TradingHours hours(symbol);
  int nLimitRaw = 0;
  {
    double fScale = 1.0;
    for (int i = 0; i < symbol.kit.nDP; ++i) fScale *= 10.0;
    // Rounded because the product can fall just short: 1.15 * 100 gives 114.999..., which a bare
    // cast would cut to 114.
    const double fRaw = std::round(order.fPrice * fScale);
    // Clamped before the cast, as converting a double beyond int's range is undefined.
    nLimitRaw = fRaw > 2e9 ? 2000000000 : fRaw < -2e9 ? -2000000000 : static_cast<int>(fRaw);
  }
  int nDay = 0, nClock = 0;
  ClockOf(tArrive, &nDay, &nClock);
  const int nWindowStart = hours.WindowStart(nClock);
  const size_t nAfter = FirstAfter(ticks, tArrive);
  auto tradable = [&](const Tick& tick) {
    return tick.nSymbol == nSymbol && hours.Inside(tick.nTime);
  };
  // ticks.size() stands for no send's tick found.
  size_t nSend = ticks.size(), nNext = nAfter;
  if (nWindowStart < 0) {
    if (fill.bMarket || bOneShot) {
      filler.Finish(true, FillOutcome::REJECTED);
      return fill;
    }
    // A limit ROD waits for the open: its trading day is the day of the first tick it meets.
    for (size_t i = nAfter; i < ticks.size(); ++i) {
      if (tradable(ticks[i])) {
        nSend = i;
        // The day moves with the order: handed over after one day's close, it rests and expires on
        // the day of this tick.
        nDay = ticks[i].nDate;
        break;
      }
    }
  } else {
    // The send's tick: the window's last one at or before the arrival, else its next one.
    for (size_t i = nAfter; i-- > 0;) {
      // Going backwards from an arrival inside the window, the day and the window's start are the
      // only bounds that can be crossed, so the end needs no check.
      if (ticks[i].nDate != nDay || ticks[i].nTime < nWindowStart) break;
      if (ticks[i].nSymbol == nSymbol) {
        nSend = i;
        break;
      }
    }
    for (size_t i = nAfter; nSend == ticks.size() && i < ticks.size(); ++i) {
      // A resting order may look on into a later window of the day; IOC and FOK give up at the
      // first tick, of whatever symbol, outside the arrival's window.
      if (ticks[i].nDate != nDay || (bOneShot && hours.WindowStart(ticks[i].nTime) != nWindowStart))
        break;
      if (tradable(ticks[i])) nSend = i;
    }
  }
  if (nSend == ticks.size()) {
    filler.Finish(bOneShot);
    return fill;
  }
  // A send's tick found after the arrival must not be offered again below, or it would fill the
  // order twice. With nAfter 5, a send's tick at 7 resumes at 8, one at 3 resumes at 5.
  if (nSend >= nAfter) nNext = nSend + 1;
  fill.bHasSendPrice = true;
  fill.fSendPrice = TickPrice(session, ticks[nSend]);
  // Tested before Offer, which books lots at once and has no way to take them back.
  if (order.cTimeInForce == 'F' && !filler.FillsWhole(ticks[nSend], nLimitRaw)) {
    filler.Finish(true);
    return fill;
  }
  // A buy limit of 101 meeting a tick at 100 pays 100 here; from the loop below it would pay 101.
  filler.Offer(ticks[nSend], tArrive, nLimitRaw, false);
  if (bOneShot) {
    filler.Finish(true);
    return fill;
  }
  for (size_t i = nNext; i < ticks.size() && !filler.Done() && ticks[i].nDate == nDay; ++i) {
    if (tradable(ticks[i])) filler.Offer(ticks[i], ticks[i].t, nLimitRaw, true);
  }
  // Expired once the session has gone past the day's close; resting when it ended before.
  const Tick& last = ticks.back();
  // Strictly later than the close, because a tick at 13:30:00 itself still trades.
  const bool bClosed = last.nDate > nDay || (last.nDate == nDay && last.nTime > hours.Close());
  filler.Finish(false, bClosed ? FillOutcome::EXPIRED : FillOutcome::RESTING);
  return fill;
}

std::vector<OrderFill> FillOrders(const Session& session, const std::vector<Tick>& ticks,
                                  const std::vector<Event>& events) {
  std::vector<OrderFill> fills;
  for (const Event& event : events) {
    if (event.eKind != EventKind::SEND) continue;
    for (const SentOrder& order : event.orders) {
      fills.push_back(FillOrder(session, ticks, order, event.t));
      // Numbered from 1 across all events, as the size already includes this order.
      fills.back().nSequence = static_cast<int>(fills.size());
    }
  }
  return fills;
}

}  // namespace ocohost
