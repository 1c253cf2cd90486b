// The results of a finished replay, worked out from the session, its ticks and the events.
#include "host/ocohost/market/run_summary.h"

#include "host/ocohost/market/run_collector.h"

namespace ocohost {

RunSummary Summarize(const Session& session, const std::vector<Tick>& ticks,
                     const std::vector<Event>& events) {
  TickCalendar calendar;
  RunCollector collector(session, calendar);
  for (const Tick& tick : ticks) {
    calendar.Add(tick);
    if (collector.Wants(tick.nSymbol)) collector.Push(tick, events);
  }
  return collector.Finish(events);
}

RunSummary Results(const Timeline& timeline, const std::vector<Tick>& ticks) {
  const std::vector<Event>& events = timeline.Events();
  // Searches from the end, so the latest summary that carries results wins; one without them is
  // passed over.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->eKind == EventKind::SUMMARY && it->pRun) return *it->pRun;
  }
  return Summarize(timeline.GetSession(), ticks, events);
}

}  // namespace ocohost
