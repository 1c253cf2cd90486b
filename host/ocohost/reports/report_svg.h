// --svg: the chart of one replay, the trigger symbol's price path with Price 1 and Price 2, the
// firing, every send and fill, confirmations and restarts; the ordered symbol in a second panel
// when it is another.
#ifndef HOST_OCOHOST_REPORTS_REPORT_SVG_H_
#define HOST_OCOHOST_REPORTS_REPORT_SVG_H_

#include <ostream>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// Writes one SVG document to out, as tall as the panels it holds; reads the timeline and the
// ticks only.
void WriteSvg(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_REPORT_SVG_H_
