// The equity of a run's position over its ticks, and the figures read from it.
#include "host/ocohost/market/equity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "host/kit/host_objects.h"
#include "host/ocohost/market/symbol_slots.h"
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

// The trading time of the days the ticks cover: the windows of the given symbols, from the first
// tick to the last.
std::vector<Interval> TradingTime(const Session& session, const TickCalendar& calendar,
                                  const std::vector<int>& windowsOf) {
  std::vector<Interval> v;
  for (const Tick& day : calendar.DayStarts()) {
    const int nDate = day.nDate;
    for (int nSymbol : windowsOf) {
      for (int w : session.symbols[nSymbol].kit.arrWindows) {
        if (w < 0 || w / 10000 > w % 10000) continue;
        const __time64_t from = SessionMoment(nDate, w / 10000 * 100);
        const __time64_t to = SessionMoment(nDate, w % 10000 * 100);
        v.push_back({std::max(from, calendar.First().t), std::min(to, calendar.Last().t)});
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
  Ledger(const Session& session, __time64_t tStart, std::vector<EquityPoint>* pCurve)
      : m_session(session), m_pCurve(pCurve), m_tPeak(tStart) {}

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

  EquityStats& Stats() { return m_stats; }

  void Finish(__time64_t tEnd) {
    if (m_bMaxOpen) m_stats.tDrawdownEnd = std::max(tEnd, m_stats.tDrawdownLow);
    // A symbol never held adds nothing to the sum.
    for (const auto& [nSymbol, h] : m_held) {
      m_stats.fUnrealized += h.nLots *
                             static_cast<double>(m_session.symbols[nSymbol].kit.nLotSize) *
                             (h.fMark - h.fCost);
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
  EquityStats m_stats;
  std::vector<EquityPoint>* m_pCurve;
  SymbolSlots<Holding> m_held;
  double m_fCash = 0.0;
  double m_fValue = 0.0;  // of the open lots at their marks
  double m_fPeak = 0.0;
  __time64_t m_tPeak = 0;
  bool m_bMaxOpen = false;
  double m_fDayStart = 0.0;
  int m_nPosition = 0;
};

struct PendingFill {
  LedgerFill fill;
  long long nRank = 0;
};

}  // namespace

TradingCosts PartCoster::Next(const SessionCosts& rates, long nLotSize, bool bSell,
                              const FillPart& part) {
  TradingCosts costs;
  if (!rates.Any()) return costs;
  const double fPartValue = part.nLots * static_cast<double>(nLotSize) * part.fPrice;
  m_fValue += fPartValue;
  const double fDue = std::max(rates.fCommissionRate * m_fValue, rates.fMinCommission);
  costs.fCommission = fDue - m_fCharged;
  m_fCharged = fDue;
  costs.fTax = bSell ? rates.fSellTaxRate * fPartValue : 0.0;
  costs.fFees = rates.fFeePerLot * part.nLots;
  return costs;
}

std::vector<TradingCosts> PartCosts(const SessionCosts& rates, long nLotSize, bool bSell,
                                    const std::vector<FillPart>& parts) {
  std::vector<TradingCosts> costs;
  costs.reserve(parts.size());
  PartCoster coster;
  for (const FillPart& part : parts) costs.push_back(coster.Next(rates, nLotSize, bSell, part));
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

struct EquityFold::State {
  State(const Session& s, const std::vector<int>& windows, std::vector<EquityPoint>* pPoints,
        std::vector<Mark>* pMarks)
      : session(s),
        marks(*pMarks),
        windowsOf(windows),
        pCurve(pPoints),
        bTraded(pPoints != nullptr) {
    for (int nSymbol : windowsOf) {
      if (!hours.Find(nSymbol)) hours[nSymbol].emplace(session.symbols[nSymbol]);
    }
  }

  // The pending fills up to tUpTo in their order, to the ledger; bDayEnd: only those of the days
  // up to nDate (the day just ended).
  void PlayFills(__time64_t tUpTo, bool bDayEnd) {
    if (nNext == pending.size()) return;
    if (!bSorted) {
      std::sort(pending.begin() + static_cast<std::ptrdiff_t>(nNext), pending.end(),
                [](const PendingFill& a, const PendingFill& b) {
                  return a.fill.t != b.fill.t ? a.fill.t < b.fill.t : a.nRank < b.nRank;
                });
      bSorted = true;
    }
    for (; nNext < pending.size() && pending[nNext].fill.t <= tUpTo &&
           (!bDayEnd || DateOf(pending[nNext].fill.t) <= nDate);
         ++nNext) {
      if (!bTraded) Trade();
      PlayFill(pending[nNext].fill);
    }
    if (nNext == pending.size()) pending.clear(), nNext = 0;
  }

  // TickPrice of the mark: a symbol's prices repeat from tick to tick, and the divisions that
  // make one cost more than the rest of a mark.
  double Price(const Mark& mark) {
    if (prices.empty()) prices.resize(kPrices);
    PriceMemo& memo = prices[static_cast<unsigned>(mark.nRaw) % kPrices];
    if (memo.nSymbol != mark.nSymbol || memo.nRaw != mark.nRaw) {
      Tick tick{};
      tick.nSymbol = mark.nSymbol;
      tick.nRaw = mark.nRaw;
      memo = {mark.nSymbol, mark.nRaw, TickPrice(session, tick)};
    }
    return memo.fPrice;
  }

  // Before the first fill the equity stays at zero and a mark changes only the symbol's price
  // and the peak's moment, so only each symbol's last one is played (most runs never fill).
  void Trade() {
    bTraded = true;
    std::vector<Mark> last;
    for (const auto& slot : flatMarks) last.push_back(slot.second);
    std::sort(last.begin(), last.end(), [](const Mark& a, const Mark& b) { return a.t < b.t; });
    for (const Mark& mark : last) ledger->Mark(mark.nSymbol, Price(mark), mark.t);
  }

  // The marks before tBefore, each after the fills up to its moment.
  void PlayMarks(__time64_t tBefore) {
    if (nNext == pending.size()) {
      // No fill to come between them.
      for (; nMark < marks.size() && marks[nMark].t < tBefore; ++nMark) {
        const Mark& mark = marks[nMark];
        if (bTraded) {
          ledger->Mark(mark.nSymbol, Price(mark), mark.t);
        } else {
          flatMarks[mark.nSymbol] = mark;
        }
      }
      return;
    }
    for (; nMark < marks.size() && marks[nMark].t < tBefore; ++nMark) {
      const Mark& mark = marks[nMark];
      PlayFills(mark.t, false);
      if (bTraded) {
        ledger->Mark(mark.nSymbol, Price(mark), mark.t);
      } else {
        flatMarks[mark.nSymbol] = mark;
      }
    }
  }

  // The fill to the ledger, and the time with a position: from each fill that opens one (over
  // all symbols) to the fill that closes it, or the last tick.
  void PlayFill(const LedgerFill& f) {
    ledger->Fill(f);
    const int nBefore = nOpen;
    int& nLots = lots[f.nSymbol];
    const bool bWas = nLots != 0;
    nLots += f.nLots;
    nOpen += (nLots != 0) - bWas;
    if (nBefore == 0 && nOpen != 0) held.push_back({f.t, f.t}), bHeldOpen = true;
    if (nBefore != 0 && nOpen == 0) held.back().second = f.t, bHeldOpen = false;
  }

  // The days' ends and the marks before tBefore in the ticks' order, each after the fills up to
  // its moment (a day's end: the fills of that day).
  void PlayPoints(__time64_t tBefore, const TickCalendar& calendar) {
    if (!ledger) ledger.emplace(session, calendar.First().t, pCurve);
    const std::vector<Tick>& days = calendar.DayStarts();
    for (;;) {
      // A day starts before the marks of its moment.
      const bool bDay = nDayStart < days.size() && days[nDayStart].t < tBefore;
      PlayMarks(bDay ? days[nDayStart].t : tBefore);
      if (!bDay) break;
      const Tick& day = days[nDayStart++];
      PlayFills(day.t, true);
      ledger->CloseDay(nDate);
      nDate = day.nDate;
    }
    if (nMark == marks.size()) marks.clear(), nMark = 0;
  }

  struct PriceMemo {
    int nSymbol = -1;
    int nRaw = 0;
    double fPrice = 0.0;
  };
  static constexpr size_t kPrices = 64;

  const Session& session;
  std::vector<PriceMemo> prices;  // by raw price, once a mark is priced
  std::vector<Mark>& marks;
  const std::vector<int> windowsOf;
  std::vector<EquityPoint>* pCurve;
  SymbolSlots<std::optional<HoursAt>> hours;  // of the windowsOf symbols
  std::optional<Ledger> ledger;
  std::vector<PendingFill> pending;
  size_t nNext = 0;  // the first not played
  bool bSorted = true;
  bool bAnyFill = false;
  __time64_t tLastFill = 0;
  bool bTraded = false;         // marks go to the ledger one by one
  SymbolSlots<Mark> flatMarks;  // the last of each symbol before
  size_t nMark = 0;
  size_t nDayStart = 0;  // into the calendar's DayStarts
  int nDate = 0;         // of the day being played
  SymbolSlots<int> lots;
  int nOpen = 0;  // symbols with a position
  std::vector<Interval> held;
  bool bHeldOpen = false;
};

EquityFold::EquityFold(const Session& session, const std::vector<int>& windowsOf,
                       std::vector<EquityPoint>* pCurve)
    : m_p(std::make_unique<State>(session, windowsOf, pCurve, &m_marks)) {}

EquityFold::~EquityFold() = default;

void EquityFold::AddFill(const LedgerFill& fill, long long nRank) {
  State& s = *m_p;
  if (s.nNext < s.pending.size()) {
    const PendingFill& back = s.pending.back();
    if (fill.t < back.fill.t || (fill.t == back.fill.t && nRank < back.nRank)) s.bSorted = false;
  }
  s.pending.push_back({fill, nRank});
  s.tLastFill = s.bAnyFill ? std::max(s.tLastFill, fill.t) : fill.t;
  s.bAnyFill = true;
}

void EquityFold::PlayNew(__time64_t t, const TickCalendar& calendar) {
  m_bPlayed = true;
  m_tPlayed = t;
  m_p->PlayPoints(t, calendar);
}

void EquityFold::AddTick(const Tick& tick) {
  std::optional<HoursAt>* pHours = m_p->hours.Find(tick.nSymbol);
  if (pHours && (*pHours)->Inside(tick.nTime)) AddMark(tick);
}

void EquityFold::SetPlayedMark(const Tick& tick) {
  m_p->flatMarks[tick.nSymbol] = {tick.t, tick.nSymbol, tick.nRaw};
}

EquityStats EquityFold::Finish(const TickCalendar& calendar) {
  State& s = *m_p;
  if (calendar.Count() == 0) return EquityStats();
  s.PlayPoints(std::numeric_limits<__time64_t>::max(), calendar);
  s.PlayFills(std::numeric_limits<__time64_t>::max(), false);
  if (!s.bTraded) s.Trade();
  s.ledger->CloseDay(s.nDate);
  s.ledger->Finish(std::max(calendar.Last().t, s.bAnyFill ? s.tLastFill : 0));
  if (s.bHeldOpen) s.held.back().second = calendar.Last().t;
  EquityStats stats = std::move(s.ledger->Stats());
  const std::vector<Interval> trading = TradingTime(s.session, calendar, s.windowsOf);
  for (const Interval& i : trading) stats.nTradingSeconds += i.second - i.first;
  stats.nExposedSeconds = Overlap(trading, Merged(std::move(s.held)));
  return stats;
}

EquityStats ComputeEquity(const Session& session, const std::vector<Tick>& ticks,
                          std::vector<LedgerFill> fills, const std::vector<int>& windowsOf,
                          std::vector<EquityPoint>* pCurve) {
  TickCalendar calendar;
  EquityFold fold(session, windowsOf, pCurve);
  for (size_t i = 0; i < fills.size(); ++i) fold.AddFill(fills[i], static_cast<long long>(i));
  for (const Tick& tick : ticks) {
    calendar.Add(tick);
    fold.PlayBefore(tick.t, calendar);
    fold.AddTick(tick);
  }
  return fold.Finish(calendar);
}

}  // namespace ocohost
