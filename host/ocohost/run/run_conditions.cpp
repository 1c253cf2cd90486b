// ocohost's run of a session of several conditions: played together on one clock, then each
// condition's report and the totals.
#include "host/ocohost/run/run_conditions.h"

#include <utility>

#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/reports/conditions_report.h"

namespace ocohost {

int PlayConditions(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog,
                   const std::string& strModulePath, const ConditionOutputs& outputs,
                   std::ostream* pOut, std::ostream& err) {
  if (pOut != nullptr) {
    *pOut << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
          << "  session " << session.strFile << ", " << session.conditions.size() << " conditions, "
          << ticks.size() << " ticks from " << SessionTime(ticks.front().t, true) << " to "
          << SessionTime(ticks.back().t, true) << "\n";
  }
  AfxSetClockOverride(ticks.front().t);
  int nResult = 1;
  {
    ConditionSet set(session, ticks, pLog);
    std::string strError;
    if (!set.Open(strModulePath, &strError)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    nResult = set.Run();
    AfxClearClockOverride();
    if (pOut != nullptr) WriteConditionsText(*pOut, set);
    const std::pair<const std::string*, void (*)(std::ostream&, const ConditionSet&)> files[] = {
        {&outputs.strJson, &WriteConditionsJson},
        {&outputs.strSvg, &WriteConditionsSvg},
        {&outputs.strOrdersCsv, &WriteConditionsOrdersCsv}};
    for (const auto& file : files) {
      if (file.first->empty()) continue;
      if (!WriteOutputFile(*file.first, err,
                           [&](std::ostream& stream) { file.second(stream, set); })) {
        return 2;
      }
    }
    for (size_t i = 0; i < set.Count(); ++i) {
      for (const Event* pWarning : set.TimelineOf(i).Of(EventKind::WARNING)) {
        err << "ocohost: warning: " << set.SessionOf(i).strTitle << ": " << pWarning->strText
            << "\n";
      }
    }
  }
  if (nResult != 0) err << "ocohost: a condition ended with an error (see its timeline)\n";
  return nResult;
}

}  // namespace ocohost
