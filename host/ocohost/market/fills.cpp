/*
 * Carries each sent order from its arrival to one outcome, with ticks fed in time order. Take
 * records an order in m_orders, then closes it, fills it at the window's last tick or leaves it in
 * m_open. Each later tick takes the waiting orders through Step, which calls Send for the first
 * tick an order meets and Offer for those after it. Close writes the average price and the
 * outcome, and Finish settles whatever the run's end left undecided. MatchOrder drives a market of
 * its own for a single order, and MatchOrders does so for every order of the SEND events.
 */
#include "host/ocohost/market/fills.h"

#include <algorithm>
#include <cmath>

#include "sdk/order_codes.h"

namespace ocohost {

namespace {

// The first tick after moment t.
size_t FirstAfter(const std::vector<Tick>& ticks, __time64_t t) {
  // A tick at exactly t counts as passed, so an order arriving in that second can still meet it;
  // ticks.size() when none is later.
  return static_cast<size_t>(
      std::upper_bound(ticks.begin(), ticks.end(), t,
                       [](__time64_t tValue, const Tick& tick) { return tValue < tick.t; }) -
      ticks.begin());
}

// An order's limit in its symbol's raw units, held to what an int holds.
int LimitRaw(const SessionSymbol& symbol, double fPrice) {
  // With two decimals 100.50 becomes 10050. Rounding matters because a product such as 1.15 x 100
  // lands just below 115 and a plain cast would give 114; the bounds come before the cast because
  // converting a double that an int cannot hold is undefined.
  double fScale = 1.0;
  for (int i = 0; i < symbol.kit.nDP; ++i) fScale *= 10.0;
  const double fRaw = std::round(fPrice * fScale);
  return fRaw > 2e9 ? 2000000000 : fRaw < -2e9 ? -2000000000 : static_cast<int>(fRaw);
}

bool IsOneShot(char cTimeInForce) {
  return cTimeInForce == order_code::kIOC || cTimeInForce == order_code::kFOK;
}

// Whether a tick's price lets the order fill.
bool Reaches(const OrderFill& fill, int nLimitRaw, const Tick& tick) {
  // Any side other than kSell is taken as a buy, and a price equal to the limit reaches it.
  const bool bBuy = fill.order.cSide != order_code::kSell;
  return fill.bMarket || (bBuy ? tick.nRaw <= nLimitRaw : tick.nRaw >= nLimitRaw);
}

}  // namespace

TradingHours::TradingHours(const SessionSymbol& symbol) {
  for (int w : symbol.kit.arrWindows) {
    if (w < 0) continue;
    // A window packs two HHMM clocks into one int: 9001330 gives 900 and 1330, so 90000 and 133000
    // as HHMMSS.
    const int nStart = w / 10000 * 100, nEnd = w % 10000 * 100;
    if (nStart > nEnd) continue;
    m_windows.push_back({nStart, nEnd});
    // The latest end wins, whatever order the windows are listed in.
    m_nClose = std::max(m_nClose, nEnd);
  }
}

int TradingHours::WindowStart(int nTime) const {
  for (const auto& w : m_windows) {
    if (w.first <= nTime && nTime <= w.second) return w.first;
  }
  // No stored start is negative, so -1 cannot be mistaken for one, while a window from midnight
  // starts at 0 and still counts as inside.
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
  // Reached only by a value that is none of the enumerators above.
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

// Only a reference is kept: the session must outlive the market, and its lots per tick are read
// again at each offer.
OrderMarket::OrderMarket(const Session& session) : m_session(session) {}

void OrderMarket::Take(const SentOrder& order, __time64_t tArrive) {
  OrderFill fill;
  fill.nSequence = static_cast<int>(m_orders.size()) + 1;
  fill.tArrive = tArrive;
  fill.order = order;
  fill.bMarket = order.nPriceType != order_code::kLimit;
  m_orders.push_back(std::move(fill));
  Open open;
  // An index rather than a pointer, since m_orders may reallocate as later orders are taken.
  open.nOrder = m_orders.size() - 1;
  open.bOneShot = IsOneShot(order.cTimeInForce);
  open.nLeft = std::max(order.nLots, 0);
  open.nSymbol = m_session.FindSymbol(order.strSymbol);
  // An order with lots but an unknown symbol ends here without entering m_open: IOC and FOK
  // cancelled, the others resting.
  if (open.nSymbol < 0 || order.nLots <= 0) return Close(open, open.bOneShot);
  const SessionSymbol& symbol = m_session.symbols[open.nSymbol];
  open.hours = TradingHours(symbol);
  open.nLimitRaw = LimitRaw(symbol, order.fPrice);
  int nClock = -1;
  open.nDay = -1;
  SessionDateTime(tArrive, &open.nDay, &nClock);
  open.nWindowStart = open.hours.WindowStart(nClock);
  if (open.nWindowStart < 0) {
    // Outside the windows only a limit ROD waits, for the next window's first tick.
    if (m_orders.back().bMarket || open.bOneShot) return Close(open, true, FillOutcome::REJECTED);
    // No day limit applies while waiting; Send replaces nDay with the date of the tick that ends
    // the wait.
    open.eStage = Open::kNextOpen;
    m_open.push_back(std::move(open));
    return;
  }
  // The window's last tick at or before the arrival: times never go back, so the symbol's last
  // tick is in the window when it is on the day and at or after the window's start.
  const Tick* pLast = m_last.Find(open.nSymbol);
  open.eStage = Open::kSendNext;
  // With windows 09:00-12:00 and 12:30-13:30, an order at 13:29 whose last tick came at 12:15
  // fails this test (121500 < 123000) and waits for the next tick.
  if (pLast && pLast->nDate == open.nDay && pLast->nTime >= open.nWindowStart) {
    Send(&open, *pLast, open.nDay);
    // After Send any stage but kResting means the order is already closed, so it must not join
    // m_open.
    if (open.eStage != Open::kResting) return;
  }
  m_open.push_back(std::move(open));
}

void OrderMarket::OfferOpen(const Tick& tick) {
  size_t nKept = 0;
  for (size_t i = 0; i < m_open.size(); ++i) {
    if (Step(&m_open[i], tick)) continue;
    // Survivors move down in place and keep the order they were taken in, so the parts one tick
    // makes are listed in that order too.
    if (nKept != i) m_open[nKept] = std::move(m_open[i]);
    ++nKept;
  }
  m_open.resize(nKept);
}

bool OrderMarket::Step(Open* pOpen, const Tick& tick) {
  Open& open = *pOpen;
  const bool bOwn = tick.nSymbol == open.nSymbol && open.hours.Inside(tick.nTime);
  switch (open.eStage) {
    case Open::kSendNext:
      // The next tick that day (for an IOC or FOK: in that window) is the send's.
      if (tick.nDate != open.nDay ||
          (open.bOneShot && open.hours.WindowStart(tick.nTime) != open.nWindowStart)) {
        // Tested before bOwn, so another symbol's tick can also show that the day or window is
        // over: an IOC waiting in 09:00-12:00 is cancelled by any tick at 12:15.
        Close(open, open.bOneShot);
        return true;
      }
      if (!bOwn) return false;
      Send(&open, tick, open.nDay);
      return open.eStage != Open::kResting;
    case Open::kNextOpen:
      if (!bOwn) return false;
      Send(&open, tick, tick.nDate);
      return open.eStage != Open::kResting;
    case Open::kResting:
      if (tick.nDate != open.nDay) {
        // The outcome depends on the run's last tick, so the order is parked for Finish; no later
        // tick is offered to it.
        m_resting.push_back(std::move(open));
        return true;
      }
      if (!bOwn) return false;
      Offer(&open, tick, tick.t, true);
      if (open.nLeft > 0) return false;
      Close(open, false);
      return true;
  }
  return true;
}

void OrderMarket::Send(Open* pOpen, const Tick& sendTick, int nDay) {
  Open& open = *pOpen;
  OrderFill& fill = m_orders[open.nOrder];
  fill.bHasSendPrice = true;
  fill.fSendPrice = TickPrice(m_session, sendTick);
  const int nCap = m_session.market.nLotsPerTick;
  // FOK is decided before any part is recorded: with 2 lots per tick, 3 lots are cancelled
  // untouched and 2 lots can fill.
  if (fill.order.cTimeInForce == order_code::kFOK &&
      !(Reaches(fill, open.nLimitRaw, sendTick) && (nCap == 0 || nCap >= open.nLeft))) {
    open.eStage = Open::kSendNext;
    return Close(open, true);
  }
  // The tick may be older than the order, so the arrival is the earliest fill time: a tick at
  // second 10 met by an order at second 12 fills at second 12, at the tick's price.
  Offer(&open, sendTick, fill.tArrive, false);
  if (open.bOneShot) {
    open.eStage = Open::kSendNext;
    return Close(open, true);
  }
  open.nDay = nDay;
  open.eStage = Open::kResting;
  if (open.nLeft == 0) {
    // Moves the stage off kResting, which is how Take and Step learn that the order is finished.
    open.eStage = Open::kSendNext;
    Close(open, false);
  }
}

// One tick offered to the order, at tAt at the earliest; bOwnPrice: a resting limit fills at
// its own price.
void OrderMarket::Offer(Open* pOpen, const Tick& tick, __time64_t tAt, bool bOwnPrice) {
  Open& open = *pOpen;
  OrderFill& fill = m_orders[open.nOrder];
  if (!Reaches(fill, open.nLimitRaw, tick)) return;
  const int nCap = m_session.market.nLotsPerTick;
  const int nLots = nCap > 0 ? std::min(nCap, open.nLeft) : open.nLeft;
  // A resting limit buy at 100.00 met by a tick at 99.50 pays 100.00; a market order takes the
  // tick's price either way.
  const double fPrice = bOwnPrice && !fill.bMarket ? fill.order.fPrice : TickPrice(m_session, tick);
  open.fValue += fPrice * nLots;
  fill.nFilledLots += nLots;
  fill.tFill = std::max(tick.t, tAt);
  fill.parts.push_back({fill.tFill, nLots, fPrice});
  m_newParts.push_back({open.nOrder, fill.parts.size() - 1});
  open.nLeft -= nLots;
}

void OrderMarket::Close(const Open& open, bool bCancelRest, FillOutcome eUnfilled) {
  OrderFill& fill = m_orders[open.nOrder];
  // The average is weighted by lots: 2 at 100.00, 2 at 100.50 and 1 at 99.50 make 500.50 / 5 =
  // 100.10. An order without fills skips the division.
  if (fill.nFilledLots > 0) fill.fFillPrice = open.fValue / fill.nFilledLots;
  if (open.nLeft == 0) {
    fill.eOutcome = FillOutcome::FILLED;
  } else if (eUnfilled != FillOutcome::RESTING) {
    // An explicit outcome outranks a partial fill: 1 lot of 2 filled by the day's end gives
    // EXPIRED, with nFilledLots still 1. The default RESTING stands for no explicit outcome.
    fill.eOutcome = eUnfilled;
  } else if (fill.nFilledLots > 0) {
    fill.eOutcome = FillOutcome::PARTLY_FILLED;
  } else {
    fill.eOutcome = bCancelRest ? FillOutcome::CANCELLED : FillOutcome::RESTING;
  }
}

std::vector<std::pair<size_t, size_t>> OrderMarket::TakeNewParts() {
  std::vector<std::pair<size_t, size_t>> parts;
  // The swap empties m_newParts, so each part is handed out once.
  parts.swap(m_newParts);
  return parts;
}

std::vector<OrderFill> OrderMarket::Finish(const Tick* pLast) {
  for (const Open& open : m_open) {
    if (open.eStage != Open::kResting) Close(open, open.bOneShot);
  }
  for (const std::vector<Open>* pOpen : {&m_open, &m_resting}) {
    for (const Open& open : *pOpen) {
      // The close's own second still trades: with a close of 133000, a last tick at 13:30:00
      // leaves the order open and one at 13:30:01 expires it.
      if (open.eStage != Open::kResting) continue;
      // Expired once the session has gone past the day's close; resting when it ended before.
      const bool bClosed =
          pLast && (pLast->nDate > open.nDay ||
                    (pLast->nDate == open.nDay && pLast->nTime > open.hours.Close()));
      Close(open, false, bClosed ? FillOutcome::EXPIRED : FillOutcome::RESTING);
    }
  }
  m_open.clear();
  m_resting.clear();
  // Moves the orders out, so this is the market's last call.
  return std::move(m_orders);
}

OrderFill MatchOrder(const Session& session, const std::vector<Tick>& ticks, const SentOrder& order,
                     __time64_t tArrive) {
  OrderMarket market(session);
  // Only the arrival day's ticks up to the arrival can be the send's.
  const size_t nAfter = FirstAfter(ticks, tArrive);
  int nDay = -1, nClock = -1;
  SessionDateTime(tArrive, &nDay, &nClock);
  const auto dayFirst =
      std::lower_bound(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(nAfter), nDay,
                       [](const Tick& tick, int nDate) { return tick.nDate < nDate; });
  // Earlier days can be skipped because Take accepts a last tick only from the arrival's own day.
  for (auto it = dayFirst; it != ticks.begin() + static_cast<std::ptrdiff_t>(nAfter); ++it) {
    market.Offer(*it);
  }
  market.Take(order, tArrive);
  // Stops once the order is closed or parked; Finish still gets the run's last tick, not the last
  // one offered, so it can tell whether the day's close has passed.
  for (size_t i = nAfter; i < ticks.size() && market.Waiting(); ++i) market.Offer(ticks[i]);
  OrderFill fill = std::move(market.Finish(ticks.empty() ? nullptr : &ticks.back()).front());
  fill.nSequence = 0;
  return fill;
}

std::vector<OrderFill> MatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                   const std::vector<Event>& events) {
  std::vector<OrderFill> fills;
  for (const Event& event : events) {
    if (event.eKind != EventKind::SEND) continue;
    for (const SentOrder& order : event.orders) {
      fills.push_back(MatchOrder(session, ticks, order, event.t));
      // Numbers run on across sends: two orders in the first and one in the second become 1, 2 and
      // 3.
      fills.back().nSequence = static_cast<int>(fills.size());
    }
  }
  return fills;
}

}  // namespace ocohost
