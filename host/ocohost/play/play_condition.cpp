#include "host/ocohost/play/play_condition.h"

#include "host/ocohost/os/seeded_guids.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

PlayResult PlayCondition(const Session& session, const std::vector<Tick>& ticks,
                         const PlayRequest& request, hostkit::KitRuleHost& host,
                         Timeline& timeline) {
  ScopedClock clock(ticks.front().t);
  PlayResult result;
  SeededGuids guids;
  if (request.nSeed && !guids.Start(*request.nSeed, &result.strError)) return result;
  Workstation workstation(session, host, timeline);
  if (!workstation.Open(request.strModulePath, &result.strError)) return result;
  Replay replay(session, ticks, workstation, host, timeline);
  result.eEnd = replay.Run(request.replay);
  result.bStarted = true;
  workstation.Close();
  return result;
}

PlayResult PlayConditionSet(ConditionSet& set, const std::string& strModulePath,
                            DurableState* pDurable) {
  ScopedClock clock(set.Ticks().front().t);
  PlayResult result;
  if (!set.Open(strModulePath, &result.strError, pDurable)) return result;
  result.eEnd = set.Run();
  result.bStarted = true;
  return result;
}

}  // namespace ocohost
