// The market's fills, equity and summary as they were worked out over a whole tick array, kept
// as the oracle the tick-by-tick code is compared with.
#include "host/ocohost/market/reference_market_test.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "host/kit/host_objects.h"
#include "sdk/order_codes.h"

namespace ocohost {
namespace reference {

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

OrderFill RefMatchOrder(const Session& session, const std::vector<Tick>& ticks,
                        const SentOrder& order, __time64_t tArrive) {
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

std::vector<OrderFill> RefMatchOrders(const Session& session, const std::vector<Tick>& ticks,
                                      const std::vector<Event>& events) {
  std::vector<OrderFill> fills;
  for (const Event& event : events) {
    if (event.eKind != EventKind::SEND) continue;
    for (const SentOrder& order : event.orders) {
      fills.push_back(RefMatchOrder(session, ticks, order, event.t));
      fills.back().nSequence = static_cast<int>(fills.size());
    }
  }
  return fills;
}

namespace {

using Interval = std::pair<__time64_t, __time64_t>;

// The session date of moment t; 0 outside the clock's range.
int DateOf(__time64_t t) {
  int nDate = 0, nTime = 0;
  return SessionDateTime(t, &nDate, &nTime) ? nDate : 0;
}

// Sorted, disjoint.
std::vector<Interval> Merged(std::vector<Interval> v) {
  std::sort(v.begin(), v.end());
  std::vector<Interval> out;
  for (const Interval& i : v) {
    if (i.second <= i.first) continue;
    if (!out.empty() && i.first <= out.back().second) {
      out.back().second = std::max(out.back().second, i.second);
    } else {
      out.push_back(i);
    }
  }
  return out;
}

long long Overlap(const std::vector<Interval>& a, const std::vector<Interval>& b) {
  long long n = 0;
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    const __time64_t from = std::max(a[i].first, b[j].first);
    const __time64_t to = std::min(a[i].second, b[j].second);
    if (to > from) n += to - from;
    (a[i].second < b[j].second ? i : j)++;
  }
  return n;
}

// The first tick after ticks[i] of a later date. Times never go back, so a day's ticks come
// together, found by halving rather than a walk over a million.
size_t NextDay(const std::vector<Tick>& ticks, size_t i) {
  auto later = [](int nDate, const Tick& tick) { return nDate < tick.nDate; };
  return static_cast<size_t>(std::upper_bound(ticks.begin() + static_cast<std::ptrdiff_t>(i),
                                              ticks.end(), ticks[i].nDate, later) -
                             ticks.begin());
}

// The trading time of the days the ticks cover: the windows of the given symbols, from the first
// tick to the last.
std::vector<Interval> TradingTime(const Session& session, const std::vector<Tick>& ticks,
                                  const std::vector<int>& windowsOf) {
  std::vector<Interval> v;
  for (size_t i = 0; i < ticks.size(); i = NextDay(ticks, i)) {
    const int nDate = ticks[i].nDate;
    for (int nSymbol : windowsOf) {
      for (int w : session.symbols[nSymbol].kit.arrWindows) {
        if (w < 0 || w / 10000 > w % 10000) continue;
        const __time64_t from = SessionMoment(nDate, w / 10000 * 100);
        const __time64_t to = SessionMoment(nDate, w % 10000 * 100);
        v.push_back({std::max(from, ticks.front().t), std::min(to, ticks.back().t)});
      }
    }
  }
  return Merged(std::move(v));
}

struct Holding {
  int nLots = 0;
  double fCost = 0.0;  // average price of the open lots
  bool bMark = false;
  double fMark = 0.0;
};

class Ledger {
 public:
  Ledger(const Session& session, __time64_t tStart, EquityStats* pStats,
         std::vector<EquityPoint>* pCurve)
      : m_session(session),
        m_stats(*pStats),
        m_pCurve(pCurve),
        m_held(session.symbols.size()),
        m_tPeak(tStart) {}

  void Fill(const LedgerFill& f) {
    Holding& h = m_held[f.nSymbol];
    const double fLot = static_cast<double>(m_session.symbols[f.nSymbol].kit.nLotSize);
    if (!h.bMark) h.bMark = true, h.fMark = f.fPrice;
    m_fCash -= f.nLots * fLot * f.fPrice + f.costs.Total();
    m_stats.costs += f.costs;
    m_fValue += f.nLots * fLot * h.fMark;
    if (h.nLots == 0 || (h.nLots > 0) == (f.nLots > 0)) {
      h.fCost = (h.fCost * std::abs(h.nLots) + f.fPrice * std::abs(f.nLots)) /
                (std::abs(h.nLots) + std::abs(f.nLots));
    } else {
      const int nClosed = std::min(std::abs(f.nLots), std::abs(h.nLots));
      m_stats.fRealized += nClosed * fLot * (f.fPrice - h.fCost) * (h.nLots > 0 ? 1 : -1);
      if (std::abs(f.nLots) > std::abs(h.nLots)) h.fCost = f.fPrice;
    }
    h.nLots += f.nLots;
    if (h.nLots == 0) h.fCost = 0.0;
    m_nPosition += f.nLots;
    ++m_stats.nFills;
    Sample(f.t);
  }

  void Mark(int nSymbol, double fPrice, __time64_t t) {
    Holding& h = m_held[nSymbol];
    const double fLot = static_cast<double>(m_session.symbols[nSymbol].kit.nLotSize);
    m_fValue += h.nLots * fLot * (fPrice - (h.bMark ? h.fMark : fPrice));
    h.bMark = true;
    h.fMark = fPrice;
    Sample(t);
  }

  void CloseDay(int nDate) {
    if (nDate == 0) return;
    m_stats.days.push_back({nDate, Equity() - m_fDayStart, m_nPosition});
    m_fDayStart = Equity();
  }

  void Finish(__time64_t tEnd) {
    if (m_bMaxOpen) m_stats.tDrawdownEnd = std::max(tEnd, m_stats.tDrawdownLow);
    for (size_t i = 0; i < m_held.size(); ++i) {
      const Holding& h = m_held[i];
      m_stats.fUnrealized +=
          h.nLots * static_cast<double>(m_session.symbols[i].kit.nLotSize) * (h.fMark - h.fCost);
    }
  }

 private:
  double Equity() const { return m_fCash + m_fValue; }

  void Sample(__time64_t t) {
    const double f = Equity();
    // Cents of noise from the sums must not open a drawdown.
    if (f >= m_fPeak - 1e-6) {
      if (m_bMaxOpen) m_stats.tDrawdownEnd = t, m_bMaxOpen = false;
      m_fPeak = std::max(m_fPeak, f);
      m_tPeak = t;
    } else if (m_fPeak - f > m_stats.fMaxDrawdown) {
      m_stats.fMaxDrawdown = m_fPeak - f;
      m_stats.tDrawdownPeak = m_tPeak;
      m_stats.tDrawdownLow = t;
      m_bMaxOpen = true;
    }
    if (m_pCurve) m_pCurve->push_back({t, f, std::max(0.0, m_fPeak - f)});
  }

  const Session& m_session;
  EquityStats& m_stats;
  std::vector<EquityPoint>* m_pCurve;
  std::vector<Holding> m_held;
  double m_fCash = 0.0;
  double m_fValue = 0.0;  // of the open lots at their marks
  double m_fPeak = 0.0;
  __time64_t m_tPeak = 0;
  bool m_bMaxOpen = false;
  double m_fDayStart = 0.0;
  int m_nPosition = 0;
};

// The figures of a run without a position: the equity stays at zero, every day's change with
// it, and the trading time is all there is to work out (a condition that never fired, the
// common case of many).
EquityStats FlatEquity(const Session& session, const std::vector<Tick>& ticks,
                       const std::vector<int>& windowsOf) {
  EquityStats stats;
  for (size_t i = 0; i < ticks.size(); i = NextDay(ticks, i)) {
    stats.days.push_back({ticks[i].nDate, 0.0, 0});
  }
  for (const Interval& i : TradingTime(session, ticks, windowsOf)) {
    stats.nTradingSeconds += i.second - i.first;
  }
  return stats;
}

// The ticks and the fills (in time order) through the ledger: the marks at every tick of the
// windowsOf symbols inside their windows, each fill at its moment, a row per day.
void PlayLedger(const Session& session, const std::vector<Tick>& ticks,
                const std::vector<LedgerFill>& fills, const std::vector<int>& windowsOf,
                Ledger* pLedger) {
  std::vector<const TradingHours*> hours(session.symbols.size(), nullptr);
  std::vector<TradingHours> owned;
  owned.reserve(windowsOf.size());
  for (int nSymbol : windowsOf) {
    owned.emplace_back(session.symbols[nSymbol]);
    hours[nSymbol] = &owned.back();
  }
  size_t nFill = 0;
  int nDate = 0;
  for (const Tick& tick : ticks) {
    if (tick.nDate != nDate) {
      // Fills of the day before, after its last tick (a send's fill at its own moment).
      for (; nFill < fills.size() && fills[nFill].t <= tick.t && DateOf(fills[nFill].t) <= nDate;
           ++nFill) {
        pLedger->Fill(fills[nFill]);
      }
      pLedger->CloseDay(nDate);
      nDate = tick.nDate;
    }
    for (; nFill < fills.size() && fills[nFill].t <= tick.t; ++nFill) pLedger->Fill(fills[nFill]);
    const TradingHours* pHours = hours[tick.nSymbol];
    if (pHours && pHours->Inside(tick.nTime)) {
      pLedger->Mark(tick.nSymbol, TickPrice(session, tick), tick.t);
    }
  }
  for (; nFill < fills.size(); ++nFill) pLedger->Fill(fills[nFill]);
  pLedger->CloseDay(nDate);
  pLedger->Finish(std::max(ticks.back().t, fills.empty() ? 0 : fills.back().t));
}

// The time with a position: from each fill that opens one (over all symbols) to the fill that
// closes it, or the last tick (fills in time order).
std::vector<Interval> HeldTime(const Session& session, const std::vector<LedgerFill>& fills,
                               __time64_t tLast) {
  std::vector<Interval> held;
  std::vector<int> lots(session.symbols.size(), 0);
  int nOpen = 0;  // symbols with a position
  for (const LedgerFill& f : fills) {
    const int nBefore = nOpen;
    const bool bWas = lots[f.nSymbol] != 0;
    lots[f.nSymbol] += f.nLots;
    nOpen += (lots[f.nSymbol] != 0) - bWas;
    if (nBefore == 0 && nOpen != 0) held.push_back({f.t, tLast});
    if (nBefore != 0 && nOpen == 0) held.back().second = f.t;
  }
  return Merged(std::move(held));
}

}  // namespace

std::vector<TradingCosts> RefPartCosts(const SessionCosts& rates, long nLotSize, bool bSell,
                                       const std::vector<FillPart>& parts) {
  std::vector<TradingCosts> costs(parts.size());
  if (!rates.Any()) return costs;
  double fValue = 0.0, fCharged = 0.0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const double fPartValue = parts[i].nLots * static_cast<double>(nLotSize) * parts[i].fPrice;
    fValue += fPartValue;
    const double fDue = std::max(rates.fCommissionRate * fValue, rates.fMinCommission);
    costs[i].fCommission = fDue - fCharged;
    fCharged = fDue;
    costs[i].fTax = bSell ? rates.fSellTaxRate * fPartValue : 0.0;
    costs[i].fFees = rates.fFeePerLot * parts[i].nLots;
  }
  return costs;
}

void RefAddLedgerFills(const Session& session, const std::vector<OrderFill>& orders,
                       std::vector<LedgerFill>* pFills) {
  for (const OrderFill& o : orders) {
    const int nSymbol = session.FindSymbol(o.order.strSymbol);
    if (nSymbol < 0) continue;
    const bool bSell = o.order.cSide == order_code::kSell;
    const std::vector<TradingCosts> costs =
        RefPartCosts(session.costs, session.symbols[nSymbol].kit.nLotSize, bSell, o.parts);
    for (size_t i = 0; i < o.parts.size(); ++i) {
      const FillPart& part = o.parts[i];
      pFills->push_back({part.t, nSymbol, (bSell ? -1 : 1) * part.nLots, part.fPrice, costs[i]});
    }
  }
}

EquityStats RefComputeEquity(const Session& session, const std::vector<Tick>& ticks,
                             std::vector<LedgerFill> fills, const std::vector<int>& windowsOf,
                             std::vector<EquityPoint>* pCurve) {
  if (ticks.empty()) return EquityStats();
  if (fills.empty() && pCurve == nullptr) return FlatEquity(session, ticks, windowsOf);
  std::stable_sort(fills.begin(), fills.end(),
                   [](const LedgerFill& a, const LedgerFill& b) { return a.t < b.t; });
  EquityStats stats;
  Ledger ledger(session, ticks.front().t, &stats, pCurve);
  PlayLedger(session, ticks, fills, windowsOf, &ledger);
  const std::vector<Interval> trading = TradingTime(session, ticks, windowsOf);
  for (const Interval& i : trading) stats.nTradingSeconds += i.second - i.first;
  stats.nExposedSeconds = Overlap(trading, HeldTime(session, fills, ticks.back().t));
  return stats;
}

namespace {

int SideSign(char cSide) { return cSide == order_code::kSell ? -1 : 1; }

// A symbol's trading windows asked of tick after tick: ticks come many a second, and the answer
// is worked out once for each time.
class HoursAt {
 public:
  explicit HoursAt(const std::optional<TradingHours>& hours)
      : m_pHours(hours ? &*hours : nullptr) {}
  bool Inside(int nTime) {
    if (nTime != m_nTime) {
      m_nTime = nTime;
      m_bInside = m_pHours->Inside(nTime);
    }
    return m_bInside;
  }

 private:
  const TradingHours* m_pHours;
  int m_nTime = -1;
  bool m_bInside = false;
};

// The first task's moment, the firing and the user's answer to it.
void TakeFiring(const std::vector<Event>& events, RunSummary* pS) {
  RunSummary& s = *pS;
  bool bStarted = false;
  bool bSent = false;  // since the firing
  for (const Event& e : events) {
    if (e.eKind == EventKind::TASK && !bStarted) {
      bStarted = true;
      s.tStart = e.t;
    } else if (e.eKind == EventKind::FIRED && !(s.bFired && (s.bAnswered || bSent))) {
      // A firing nobody answered and nothing came of (the host stopped while it asked) gives way
      // to the one the condition fires again with.
      if (s.nFirings++ == 0) s.tFirstFired = e.t;
      s.bFired = true;
      s.nSide = e.nSide;
      s.tFired = e.t;
      s.fFiredAt = e.fPrice;
      s.fLevel = e.nSide == 1 ? s.fPrice1 : s.fPrice2;
      s.nSendMode = e.nSendMode;
    } else if (e.eKind == EventKind::CONFIRM && s.bFired && !s.bAnswered) {
      s.bAnswered = true;
      s.bAccepted = e.bAccepted;
      s.tAnswer = e.t;
    } else if (e.eKind == EventKind::SEND && s.bFired) {
      bSent = true;
    }
  }
}

// The orders' counts, the average fill, the slippage and the position they leave (s.orders
// filled already).
void SumFills(RunSummary* pS) {
  RunSummary& s = *pS;
  double fValue = 0.0, fSlipSend = 0.0, fSlipLevel = 0.0;
  for (const OrderFill& o : s.orders) {
    ++s.nOrders;
    s.nLots += o.order.nLots;
    if (o.eOutcome == FillOutcome::FILLED) ++s.nFilledOrders;
    if (o.nFilledLots == 0) continue;
    const int nSign = SideSign(o.order.cSide);
    s.nFilledLots += o.nFilledLots;
    s.nPosition += nSign * o.nFilledLots;
    fValue += o.fFillPrice * o.nFilledLots;
    fSlipSend += nSign * (o.fFillPrice - o.fSendPrice) * o.nFilledLots;
    fSlipLevel += nSign * (o.fFillPrice - s.fLevel) * o.nFilledLots;
  }
  if (s.nFilledLots > 0) {
    s.fAverageFill = fValue / s.nFilledLots;
    s.fSlipSend = fSlipSend / s.nFilledLots;
    if (s.bFired && s.nTrigger >= 0 && s.nTrigger == s.nOrdered) {
      s.fSlipLevel = fSlipLevel / s.nFilledLots;
    }
  }
}

std::optional<TradingHours> HoursOf(const Session& session, int nSymbol) {
  return nSymbol < 0 ? std::nullopt : std::optional<TradingHours>(session.symbols[nSymbol]);
}

// The ordered symbol's last tick inside its windows (the mark), and the trigger's ticks: counted
// by the first reason the plug-in's test refuses them, the range of the others.
void ScanTicks(const Session& session, const std::vector<Tick>& ticks, RunSummary* pS) {
  RunSummary& s = *pS;
  const std::optional<TradingHours> orderedHours = HoursOf(session, s.nOrdered);
  const std::optional<TradingHours> triggerHours = HoursOf(session, s.nTrigger);
  // A symbol's prices rise with its raw units: the ticks compare by those, and only the mark,
  // the high and the low become prices.
  HoursAt ordered(orderedHours), trigger(triggerHours);
  const Tick* pMark = nullptr;
  const Tick* pHigh = nullptr;
  const Tick* pLow = nullptr;
  for (const Tick& tick : ticks) {
    if (tick.nSymbol == s.nOrdered && ordered.Inside(tick.nTime)) pMark = &tick;
    if (tick.nSymbol != s.nTrigger) continue;
    ++s.nTriggerTicks;
    // The plug-in's settlement test refuses the codes '4' to '9' (and none: 0).
    if (!trigger.Inside(tick.nTime)) {
      ++s.nOutsideWindows;
      continue;
    }
    if (tick.cSettlement == 0 || (tick.cSettlement >= '4' && tick.cSettlement <= '9')) {
      ++s.nSettlement;
      continue;
    }
    if (tick.nRaw == 0) {
      ++s.nZeroPrice;
      continue;
    }
    if (pHigh == nullptr || tick.nRaw > pHigh->nRaw) pHigh = &tick;
    if (pLow == nullptr || tick.nRaw < pLow->nRaw) pLow = &tick;
  }
  if (pMark != nullptr) {
    s.fMark = TickPrice(session, *pMark);
    s.tMark = pMark->t;
  }
  if (pHigh != nullptr) {
    s.bRange = true;
    s.fHigh = TickPrice(session, *pHigh);
    s.tHigh = pHigh->t;
    s.fLow = TickPrice(session, *pLow);
    s.tLow = pLow->t;
  }
}

}  // namespace

RunSummary RefSummarize(const Session& session, const std::vector<Tick>& ticks,
                        const std::vector<Event>& events) {
  RunSummary s;
  s.nTrigger = session.TriggerSymbol();
  s.nOrdered = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  s.fPrice1 = atof(session.panel.strPrice1.c_str());
  s.fPrice2 = atof(session.panel.strPrice2.c_str());
  if (s.nOrdered >= 0) s.nLotSize = session.symbols[s.nOrdered].kit.nLotSize;
  TakeFiring(events, &s);
  s.orders = RefMatchOrders(session, ticks, events);
  SumFills(&s);
  ScanTicks(session, ticks, &s);
  if (s.fMark) {
    for (const OrderFill& o : s.orders) {
      s.fPnL += SideSign(o.order.cSide) * o.nFilledLots * static_cast<double>(s.nLotSize) *
                (*s.fMark - o.fFillPrice);
    }
  }
  std::vector<LedgerFill> fills;
  RefAddLedgerFills(session, s.orders, &fills);
  s.equity = RefComputeEquity(session, ticks, std::move(fills),
                              s.nOrdered < 0 ? std::vector<int>() : std::vector<int>{s.nOrdered});
  return s;
}

}  // namespace reference
}  // namespace ocohost
