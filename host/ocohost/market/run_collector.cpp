#include "host/ocohost/market/run_collector.h"
#include "host/kit/host_objects.h"
#include "host/ocohost/market/run_summary.h"
namespace ocohost {
RunCollector::RunCollector(const Session& session, const TickCalendar& calendar) : m_session(session), m_calendar(calendar) {
  m_w[0] = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID));
  m_w[1] = session.FindSymbol(hostkit::Bytes(session.order.m_strProdID2));
  m_w[2] = session.TriggerSymbol();
}
bool RunCollector::Wants(int n) const { return n == m_w[0] || n == m_w[1] || n == m_w[2]; }
void RunCollector::Push(const Tick& tick, const std::vector<Event>&) { m_ticks.push_back(tick); }
RunSummary RunCollector::Finish(const std::vector<Event>& events) {
  // stub: days of all symbols matter to equity; approximate with wanted ticks plus day starts merged
  std::vector<Tick> all;
  size_t d = 0;
  const auto& days = m_calendar.DayStarts();
  for (const Tick& t : m_ticks) {
    while (d < days.size() && days[d].nDate <= t.nDate) { if (days[d].nDate < t.nDate || !Wants(days[d].nSymbol)) all.push_back(days[d]); ++d; }
    all.push_back(t);
  }
  while (d < days.size()) all.push_back(days[d++]);
  if (m_calendar.Count() && (all.empty() || all.back().t != m_calendar.Last().t || all.back().nSymbol != m_calendar.Last().nSymbol)) all.push_back(m_calendar.Last());
  if (m_calendar.Count() && all.front().t != m_calendar.First().t) all.insert(all.begin(), m_calendar.First());
  return Summarize(m_session, all, events);
}
}
