// STUB
#ifndef HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
#define HOST_OCOHOST_MARKET_RUN_COLLECTOR_H_
#include <vector>
#include "host/ocohost/events/run_results.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
namespace ocohost {
class TickCalendar {
 public:
  void Add(const Tick& tick) { if (!m_n || tick.nDate != m_last.nDate) m_days.push_back(tick); if (!m_n) m_first = tick; m_last = tick; ++m_n; }
  size_t Count() const { return m_n; }
  const Tick& First() const { return m_first; }
  const Tick& Last() const { return m_last; }
  const std::vector<Tick>& DayStarts() const { return m_days; }
 private:
  size_t m_n = 0; Tick m_first{}, m_last{}; std::vector<Tick> m_days;
};
class RunCollector {
 public:
  RunCollector(const Session& session, const TickCalendar& calendar);
  bool Wants(int nSymbol) const;
  void Push(const Tick& tick, const std::vector<Event>& events);
  RunSummary Finish(const std::vector<Event>& events);
 private:
  const Session& m_session; const TickCalendar& m_calendar; std::vector<Tick> m_ticks; int m_w[3];
};
}
#endif
