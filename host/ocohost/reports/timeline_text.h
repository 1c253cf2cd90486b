// The timeline as text, the way ocohost prints it on stdout: the time, the event's kind and what
// happened, the summary's lines after the summary event.
#ifndef HOST_OCOHOST_REPORTS_TIMELINE_TEXT_H_
#define HOST_OCOHOST_REPORTS_TIMELINE_TEXT_H_

#include <ostream>

#include "host/ocohost/events/timeline.h"

namespace ocohost {

// Writes one event's lines to out: its time (with its date when bDates) and kind, then what
// happened; the summary event adds the summary's block.
void WriteEventText(std::ostream& out, const Session& session, const Event& event, bool bDates);
// Writes every event of the timeline, in its order, as WriteEventText does.
void WriteTimelineText(std::ostream& out, const Timeline& timeline, bool bDates = false);
// A live sink that prints each event as it comes and flushes, so a long replay shows as it goes.
Timeline::Sink TextSink(std::ostream& out, bool bDates);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_TIMELINE_TEXT_H_
