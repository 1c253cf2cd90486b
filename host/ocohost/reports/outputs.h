// The files a run of a session writes when asked, one row each: the option that names the file,
// its --help line, the writer of a play of one condition and the writer of a session of several
// conditions. The command line's options, the checks of a run and its writing all read this
// table, so a new format is one row here and its writer.
#ifndef HOST_OCOHOST_REPORTS_OUTPUTS_H_
#define HOST_OCOHOST_REPORTS_OUTPUTS_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/play/conditions.h"

namespace ocohost {

// What a play of one condition leaves for its outputs.
struct PlayedCondition {
  const Session& session;
  const std::vector<Tick>& ticks;
  const Timeline& timeline;
};

struct OutputFormat {
  const char* pszOption;  // "--json"
  const char* pszHelp;
  // Writes the file of one condition's play.
  void (*pWriteOne)(std::ostream& out, const PlayedCondition& played);
  // The file is written only when the play reached its summary (it was played at all).
  bool bNeedsSummary;
  // It draws or sums over every tick: the run keeps them for it.
  bool bNeedsTicks;
  // Writes the file of a session of several conditions; null when the format has none.
  void (*pWriteMany)(std::ostream& out, const ConditionSet& set);
  // Without pWriteMany: what the format writes, for the refusal of a session of several.
  const char* pszOneOnly;
};

// The formats, in the order of the --help text and of the checks.
const std::vector<OutputFormat>& OutputFormats();

// The paths a run writes its outputs to, by the row of OutputFormats(); "": not asked for.
using OutputPaths = std::vector<std::string>;

// The options of the formats that have a writer of several conditions, as a list in words
// ("--json, --svg or --orders-csv").
std::string ManyConditionOptions();

// Whether any output asked for draws or sums over every tick (the run keeps them for it).
bool OutputsNeedTicks(const OutputPaths& outputs);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_OUTPUTS_H_
