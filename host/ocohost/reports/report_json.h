// --json: the timeline of one replay as one JSON document (its layout in the README).
#ifndef HOST_OCOHOST_REPORTS_REPORT_JSON_H_
#define HOST_OCOHOST_REPORTS_REPORT_JSON_H_

#include <ostream>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

void WriteJson(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_REPORT_JSON_H_
