// --html: the report of one replay as one self-contained page (the result, an interactive chart,
// orders with their fills, per-day rows, timeline), readable offline.
#ifndef HOST_OCOHOST_REPORTS_REPORT_HTML_H_
#define HOST_OCOHOST_REPORTS_REPORT_HTML_H_

#include <ostream>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// Writes the whole page to out: the run's result, its chart and orders, and the timeline; reads
// the timeline and the ticks only.
void WriteHtml(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_REPORT_HTML_H_
