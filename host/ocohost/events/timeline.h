// The timeline: the events of one replay in the order they happened, with the session they
// belong to. The replay and the workstation add events; a live sink (the text report, when the
// run prints as it goes) sees each as it is added. The writers in reports/ read it afterwards.
#ifndef HOST_OCOHOST_EVENTS_TIMELINE_H_
#define HOST_OCOHOST_EVENTS_TIMELINE_H_

#include <functional>
#include <vector>

#include "host/ocohost/events/event.h"
#include "host/ocohost/inputs/session.h"

namespace ocohost {

class Timeline {
 public:
  using Sink = std::function<void(const Session&, const Event&)>;

  explicit Timeline(const Session& session) : m_session(session) {}

  // Adds an event and, when a live sink is set, hands it over at once.
  void Add(Event event);
  const std::vector<Event>& Events() const { return m_events; }
  // The i-th event, for a replay that learns only later what one held.
  Event& EventAt(size_t i) { return m_events[i]; }
  void SetLive(Sink sink) { m_live = std::move(sink); }

  // The events of one kind.
  std::vector<const Event*> Of(EventKind eKind) const;

  const Session& GetSession() const { return m_session; }

 private:
  const Session& m_session;
  std::vector<Event> m_events;
  Sink m_live;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_EVENTS_TIMELINE_H_
