// The run of a session with [[condition]] entries.
#ifndef HOST_OCOHOST_RUN_RUN_CONDITIONS_H_
#define HOST_OCOHOST_RUN_RUN_CONDITIONS_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/state/state_store.h"
#include "sdk/host_services.h"

namespace ocohost {

// ocohost's run of a session with [[condition]] entries: the timelines and totals on *pOut (null:
// quiet), the files asked for, warnings and errors on err. Exit code as RunOcohost's.
struct ConditionOutputs {
  std::string strJson;
  std::string strSvg;
  std::string strOrdersCsv;
};
int PlayConditions(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog,
                   const std::string& strModulePath, const ConditionOutputs& outputs,
                   DurableState* pDurable, std::ostream* pOut, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_RUN_CONDITIONS_H_
