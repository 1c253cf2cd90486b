// --json: the timeline of one replay as one JSON document (its layout in the README).
#ifndef HOST_OCOHOST_REPORTS_REPORT_JSON_H_
#define HOST_OCOHOST_REPORTS_REPORT_JSON_H_

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/equity.h"

namespace ocohost {

// "2024-01-02T09:00:01": a moment on the session's clock as the JSON and the CSVs write it.
std::string IsoTime(__time64_t t);

// f to 8 decimals, as every number the JSON and the CSVs beside it write: sums and averages
// without the binary noise of their arithmetic.
double JsonRound(double f);

// The equity's figures as the summary's keys give them, in their order.
nlohmann::ordered_json EquityJson(const EquityStats& equity);

// Writes the document, indented and ending in a newline, to out; bytes of a text that are not
// UTF-8 become U+FFFD. Reads the timeline and the ticks only.
void WriteJson(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_REPORT_JSON_H_
