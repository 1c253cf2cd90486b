// ocohost's run of a session of several conditions: played together on one clock, then each
// condition's report and the totals.
#include "host/ocohost/run/run_conditions.h"

#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/play/play_condition.h"
#include "host/ocohost/reports/conditions_report.h"
#include "host/ocohost/run/exit_code.h"

namespace ocohost {

namespace {

// The files asked for, of the formats that have a writer of several conditions.
std::vector<OutputFile> FilesOf(const OutputPaths& outputs, const ConditionSet& set) {
  std::vector<OutputFile> files;
  const std::vector<OutputFormat>& formats = OutputFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    if (outputs[i].empty() || formats[i].pWriteMany == nullptr) continue;
    auto write = formats[i].pWriteMany;
    files.push_back({outputs[i], [&set, write](std::ostream& stream) { write(stream, set); }});
  }
  return files;
}

// Each condition's warnings, and when the state failed to write, the failures that say where.
void TellEnd(const ConditionSet& set, ExitCode eCode, std::ostream& err) {
  for (size_t i = 0; i < set.Count(); ++i) {
    for (const Event* pWarning : set.TimelineOf(i).Of(EventKind::WARNING)) {
      err << "ocohost: warning: " << set.SessionOf(i).strTitle << ": " << pWarning->strText << "\n";
    }
    if (eCode != kExitWriteFailed) continue;
    for (const Event* pFailure : set.TimelineOf(i).Of(EventKind::FAILURE)) {
      if (pFailure->nHResult == 0) err << "ocohost: " << pFailure->strText << "\n";
    }
  }
}

}  // namespace

ExitCode RunConditions(const Session& session, const RunTicks& ticks, IHostLog* pLog,
                       const std::string& strModulePath, const OutputPaths& outputs,
                       DurableState* pDurable, std::ostream* pOut, std::ostream& err) {
  if (pOut != nullptr) {
    *pOut << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
          << "  session " << session.strFile << ", " << session.conditions.size() << " conditions, "
          << ticks.Described() << ", times in " << SessionTimeZone() << "\n";
  }
  ConditionSet set(session, pLog);
  // The totals' equity and the files that draw or sum over every tick need them all.
  if (pOut != nullptr || OutputsNeedTicks(outputs)) set.KeepTicks();
  const PlayResult played =
      PlayConditionSet(set, ticks.Input(nullptr), strModulePath, pDurable, ticks.Seek());
  if (played.bInputFailed) {
    err << played.inputError.Text() << "\n";
    return kExitRefused;
  }
  if (!played.bStarted) {
    err << "ocohost: " << played.strError << "\n";
    return kExitPlayFailed;
  }
  const ExitCode eCode = ExitCodeOf(played);
  if (pOut != nullptr) WriteConditionsText(*pOut, set);
  if (!WriteOutputFiles(FilesOf(outputs, set), err)) return kExitWriteFailed;
  TellEnd(set, eCode, err);
  if (eCode == kExitPlayFailed)
    err << "ocohost: a condition ended with an error (see its timeline)\n";
  return eCode;
}

}  // namespace ocohost
