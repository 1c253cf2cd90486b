// ocohost's run of a session of several conditions: played together on one clock, then each
// condition's report and the totals.
#include "host/ocohost/run/run_conditions.h"

#include <utility>

#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/reports/conditions_report.h"

namespace ocohost {

// Needs at least one tick, since the header line and the clock both read ticks.front(). Returns 1
// when the set does not open, 3 when an output file cannot be written, and otherwise what
// set.Run() gave.
int PlayConditions(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog,
                   const std::string& strModulePath, const ConditionOutputs& outputs,
                   DurableState* pDurable, std::ostream* pOut, std::ostream& err) {
  if (pOut != nullptr) {
    *pOut << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
          << "  session " << session.strFile << ", " << session.conditions.size() << " conditions, "
          << ticks.size() << " ticks from " << SessionTime(ticks.front().t, true) << " to "
          << SessionTime(ticks.back().t, true) << "\n";
  }
  // Set before the set is built and opened, so both happen with the clock already at the first
  // tick. The failed Open and the finished run each clear it again.
  AfxSetClockOverride(ticks.front().t);
  int nResult = 1;
  {
    ConditionSet set(session, ticks, pLog);
    std::string strError;
    if (!set.Open(strModulePath, &strError, pDurable)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    nResult = set.Run();
    AfxClearClockOverride();
    if (pOut != nullptr) WriteConditionsText(*pOut, set);
    const std::pair<const std::string*, void (*)(std::ostream&, const ConditionSet&)> writers[] = {
        {&outputs.strJson, &WriteConditionsJson},
        {&outputs.strSvg, &WriteConditionsSvg},
        {&outputs.strOrdersCsv, &WriteConditionsOrdersCsv}};
    std::vector<OutputFile> files;
    for (const auto& writer : writers) {
      // An empty path means that output was not asked for.
      if (writer.first->empty()) continue;
      auto write = writer.second;
      // The function pointer is copied into the lambda, while set is held by reference: it is
      // declared before files in this block and so outlives them.
      files.push_back({*writer.first, [&set, write](std::ostream& stream) { write(stream, set); }});
    }
    // A failed write replaces the run's own result and returns before the warnings are printed.
    if (!WriteOutputFiles(files, err)) return 3;
    for (size_t i = 0; i < set.Count(); ++i) {
      for (const Event* pWarning : set.TimelineOf(i).Of(EventKind::WARNING)) {
        err << "ocohost: warning: " << set.SessionOf(i).strTitle << ": " << pWarning->strText
            << "\n";
      }
      // Failure texts are told on err only for result 3, and only those without an HRESULT. For
      // result 1 the line after the block points to the timeline instead.
      if (nResult != 3) continue;
      for (const Event* pFailure : set.TimelineOf(i).Of(EventKind::FAILURE)) {
        if (pFailure->nHResult == 0) err << "ocohost: " << pFailure->strText << "\n";
      }
    }
  }
  if (nResult == 1) err << "ocohost: a condition ended with an error (see its timeline)\n";
  return nResult;
}

}  // namespace ocohost
