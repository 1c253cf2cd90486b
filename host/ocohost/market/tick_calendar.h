// What a run's results need of the ticks they are not handed, kept as the ticks pass.
#ifndef HOST_OCOHOST_MARKET_TICK_CALENDAR_H_
#define HOST_OCOHOST_MARKET_TICK_CALENDAR_H_

#include <stddef.h>

#include <optional>
#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/fills.h"

namespace ocohost {

// What the trigger and the mark make of one symbol's ticks, inside the symbol's own windows: the
// same for every condition that names the symbol, so worked out once.
struct SymbolScan {
  static constexpr Tick kNoTick = {0, 0, 0, 0, -1, 0, 0, '0'};
  std::optional<HoursAt> hours;
  int nTicks = 0;
  int nOutsideWindows = 0;
  int nSettlement = 0;
  int nZeroPrice = 0;
  // nSymbol -1 before one.
  Tick high = kNoTick;
  Tick low = kNoTick;
  Tick last = kNoTick;  // any tick
  // The marks (ticks inside the windows): the last one, the raw prices of its second, the last
  // mark of the second before with that second's prices, and the last mark before that.
  Tick mark = kNoTick;
  std::vector<int> secondRaw;
  Tick prevMark = kNoTick;
  std::vector<int> prevRaw;
  Tick beforePrev = kNoTick;
};

// The marks of a symbol up to some tick: the last mark's second tSecond with its raw prices in
// order (none: no mark), and the last mark before that second (nSymbol -1: none).
struct MarkSecond {
  __time64_t tSecond = 0;
  const int* pRaw = nullptr;
  size_t nRaw = 0;
  Tick before = SymbolScan::kNoTick;
};

// What a condition's results need of the ticks it is not handed: each date's first tick, the
// run's first and last ticks, and the scan of each symbol watched. Kept as the ticks pass, once
// for all the conditions of a run.
class TickCalendar {
 public:
  // Scans nSymbol's ticks from now on; before the first tick.
  void Watch(int nSymbol, const SessionSymbol& symbol) {
    if (nSymbol < 0) return;
    if (m_scans.size() <= static_cast<size_t>(nSymbol)) m_scans.resize(nSymbol + 1);
    if (!m_scans[nSymbol].hours) m_scans[nSymbol].hours.emplace(symbol);
  }
  // Every tick of the run, in order, before any collector is handed it.
  void Add(const Tick& tick) {
    if (m_nCount == 0 || tick.nDate != m_last.nDate) m_dayStarts.push_back(tick);
    m_last = tick;
    ++m_nCount;
    if (static_cast<size_t>(tick.nSymbol) < m_scans.size() && m_scans[tick.nSymbol].hours) {
      Scan(tick);
    }
  }
  size_t Count() const { return m_nCount; }
  const Tick& First() const { return m_dayStarts.front(); }           // Count() > 0
  const Tick& Last() const { return m_last; }                         // Count() > 0
  const std::vector<Tick>& DayStarts() const { return m_dayStarts; }  // each date's first tick
  // The scan of a watched symbol; null for another.
  const SymbolScan* ScanOf(int nSymbol) const {
    if (nSymbol < 0 || static_cast<size_t>(nSymbol) >= m_scans.size()) return nullptr;
    return m_scans[nSymbol].hours ? &m_scans[nSymbol] : nullptr;
  }
  // Whether the last tick added, of a watched symbol, is inside its windows.
  bool LastInside() const { return m_bLastInside; }
  // A watched symbol's last tick before the last one added (bBeforeLast) or up to it; null
  // before one.
  const Tick* LastOf(int nSymbol, bool bBeforeLast) const;
  // A watched symbol's marks before the last tick added (bBeforeLast) or up to it.
  MarkSecond MarksOf(int nSymbol, bool bBeforeLast) const;

 private:
  void Scan(const Tick& tick);

  size_t m_nCount = 0;
  Tick m_last{};
  std::vector<Tick> m_dayStarts;
  std::vector<SymbolScan> m_scans;          // by symbol; hours empty: not watched
  Tick m_beforeLast = SymbolScan::kNoTick;  // of the last tick's symbol, when watched
  bool m_bLastInside = false;
};

inline const Tick* TickCalendar::LastOf(int nSymbol, bool bBeforeLast) const {
  const SymbolScan* pScan = ScanOf(nSymbol);
  if (pScan == nullptr) return nullptr;
  const Tick& tick = bBeforeLast && nSymbol == m_last.nSymbol ? m_beforeLast : pScan->last;
  return tick.nSymbol < 0 ? nullptr : &tick;
}

inline MarkSecond TickCalendar::MarksOf(int nSymbol, bool bBeforeLast) const {
  MarkSecond marks;
  const SymbolScan* pScan = ScanOf(nSymbol);
  if (pScan == nullptr || pScan->mark.nSymbol < 0) return marks;
  const bool bDrop = bBeforeLast && nSymbol == m_last.nSymbol && m_bLastInside;
  if (bDrop && pScan->secondRaw.size() == 1) {
    // The last tick opened its second: the marks before it end with the second before.
    if (pScan->prevMark.nSymbol < 0) return marks;
    marks.tSecond = pScan->prevMark.t;
    marks.pRaw = pScan->prevRaw.data();
    marks.nRaw = pScan->prevRaw.size();
    marks.before = pScan->beforePrev;
    return marks;
  }
  marks.tSecond = pScan->mark.t;
  marks.pRaw = pScan->secondRaw.data();
  marks.nRaw = pScan->secondRaw.size() - (bDrop ? 1 : 0);
  marks.before = pScan->prevMark;
  return marks;
}

inline void TickCalendar::Scan(const Tick& tick) {
  SymbolScan& s = m_scans[tick.nSymbol];
  m_beforeLast = s.last;
  s.last = tick;
  ++s.nTicks;
  m_bLastInside = s.hours->Inside(tick.nTime);
  if (!m_bLastInside) {
    ++s.nOutsideWindows;
    return;
  }
  if (s.mark.nSymbol < 0 || s.mark.t != tick.t) {
    s.beforePrev = s.prevMark;
    s.prevMark = s.mark;
    std::swap(s.prevRaw, s.secondRaw);
    s.secondRaw.clear();
  }
  s.mark = tick;
  s.secondRaw.push_back(tick.nRaw);
  // The plug-in's settlement test refuses the codes '4' to '9' (and none: 0).
  if (tick.cSettlement == 0 || (tick.cSettlement >= '4' && tick.cSettlement <= '9')) {
    ++s.nSettlement;
    return;
  }
  if (tick.nRaw == 0) {
    ++s.nZeroPrice;
    return;
  }
  // A symbol's prices rise with its raw units: the ticks compare by those, and only the mark,
  // the high and the low become prices.
  if (s.high.nSymbol < 0 || tick.nRaw > s.high.nRaw) s.high = tick;
  if (s.low.nSymbol < 0 || tick.nRaw < s.low.nRaw) s.low = tick;
}

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_TICK_CALENDAR_H_
