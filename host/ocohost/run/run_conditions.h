// The run of a session with [[condition]] entries.
#ifndef HOST_OCOHOST_RUN_RUN_CONDITIONS_H_
#define HOST_OCOHOST_RUN_RUN_CONDITIONS_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/reports/outputs.h"
#include "host/ocohost/run/run_ticks.h"
#include "host/ocohost/exit/exit_code.h"
#include "host/ocohost/state/state_store.h"
#include "sdk/host_services.h"

namespace ocohost {

// Plays a session with [[condition]] entries: the timelines and totals on *pOut (null: quiet),
// the files of outputs (formats with a writer of several conditions only), warnings and errors
// on err. Returns the exit code; the files are written whole or not at all.
ExitCode RunConditions(const Session& session, const RunTicks& ticks, IHostLog* pLog,
                       const std::string& strModulePath, const OutputPaths& outputs,
                       DurableState* pDurable, std::ostream* pOut, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_RUN_CONDITIONS_H_
