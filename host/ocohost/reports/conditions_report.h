// The reports of a session of several conditions ([[condition]]), from a played ConditionSet.
#ifndef HOST_OCOHOST_REPORTS_CONDITIONS_REPORT_H_
#define HOST_OCOHOST_REPORTS_CONDITIONS_REPORT_H_

#include <ostream>

#include "host/ocohost/play/conditions.h"

namespace ocohost {

// Each condition's timeline under a heading, then the totals.
void WriteConditionsText(std::ostream& out, const ConditionSet& set);
// {"session", "title", "ticks", "conditions": [each condition's events document, with its
// "name"], "totals"}.
void WriteConditionsJson(std::ostream& out, const ConditionSet& set);
// Each condition's chart, one below the other.
void WriteConditionsSvg(std::ostream& out, const ConditionSet& set);
// Every condition's orders, as --orders-csv writes them, after a column naming the condition
// by its number.
void WriteConditionsOrdersCsv(std::ostream& out, const ConditionSet& set);

// Every condition's equity series, as --equity-csv writes it, after a column naming the
// condition by its number.
void WriteConditionsEquityCsv(std::ostream& out, const ConditionSet& set);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_CONDITIONS_REPORT_H_
