// The equity of a run's position over its ticks, and the figures read from it.
#include "host/ocohost/market/equity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/kit/host_objects.h"
#include "sdk/order_codes.h"

namespace ocohost {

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

std::vector<TradingCosts> PartCosts(const SessionCosts& rates, long nLotSize, bool bSell,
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

void AddLedgerFills(const Session& session, const std::vector<OrderFill>& orders,
                    std::vector<LedgerFill>* pFills) {
  for (const OrderFill& o : orders) {
    const int nSymbol = session.FindSymbol(o.order.strSymbol);
    if (nSymbol < 0) continue;
    const bool bSell = o.order.cSide == order_code::kSell;
    const std::vector<TradingCosts> costs =
        PartCosts(session.costs, session.symbols[nSymbol].kit.nLotSize, bSell, o.parts);
    for (size_t i = 0; i < o.parts.size(); ++i) {
      const FillPart& part = o.parts[i];
      pFills->push_back({part.t, nSymbol, (bSell ? -1 : 1) * part.nLots, part.fPrice, costs[i]});
    }
  }
}

EquityStats ComputeEquity(const Session& session, const std::vector<Tick>& ticks,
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

}  // namespace ocohost
