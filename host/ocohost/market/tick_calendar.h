// What a run's results need of the ticks they are not handed, kept as the ticks pass.
#ifndef HOST_OCOHOST_MARKET_TICK_CALENDAR_H_
#define HOST_OCOHOST_MARKET_TICK_CALENDAR_H_

#include <stddef.h>

#include <vector>

#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// What a condition's results need of the ticks it is not handed: each date's first tick and the
// run's first and last ticks. Kept as the ticks pass, once for all the conditions of a run.
class TickCalendar {
 public:
  // Every tick of the run, in order, before any collector is handed it.
  void Add(const Tick& tick) {
    if (m_nCount == 0 || tick.nDate != m_last.nDate) m_dayStarts.push_back(tick);
    m_last = tick;
    ++m_nCount;
  }
  size_t Count() const { return m_nCount; }
  const Tick& First() const { return m_dayStarts.front(); }           // Count() > 0
  const Tick& Last() const { return m_last; }                         // Count() > 0
  const std::vector<Tick>& DayStarts() const { return m_dayStarts; }  // each date's first tick

 private:
  size_t m_nCount = 0;
  Tick m_last{};
  std::vector<Tick> m_dayStarts;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_TICK_CALENDAR_H_
