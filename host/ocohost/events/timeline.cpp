// The timeline's list of events and its live sink.
#include "host/ocohost/events/timeline.h"

#include <utility>

namespace ocohost {

void Timeline::Add(Event event) {
  m_events.push_back(std::move(event));
  if (m_live) m_live(m_session, m_events.back());
}

std::vector<const Event*> Timeline::Of(EventKind eKind) const {
  std::vector<const Event*> out;
  for (const Event& event : m_events) {
    if (event.eKind == eKind) out.push_back(&event);
  }
  return out;
}

}  // namespace ocohost
