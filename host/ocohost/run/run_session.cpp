// A run of one session: its inputs read and checked before anything is played, the --state
// folder opened, then the single condition played here or the session's conditions handed to
// RunConditions, and the outputs written.
#include "host/ocohost/run/run_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/os/paths.h"
#include "host/ocohost/os/seeded_guids.h"
#include "host/ocohost/play/play_condition.h"
#include "host/ocohost/play/session_log.h"
#include "host/ocohost/play/workstation.h"
#include "host/ocohost/reports/outputs.h"
#include "host/ocohost/reports/timeline_text.h"
#include "host/ocohost/run/exit_code.h"
#include "host/ocohost/run/run_conditions.h"
#include "host/ocohost/run/run_ticks.h"
#include "host/ocohost/state/state_store.h"

#ifndef OCO_SOURCE_DIR
#define OCO_SOURCE_DIR "."
#endif

namespace ocohost {

namespace {

// Replays of fewer ticks end before a bar would help.
const size_t kProgressFromTicks = 20000;

// Whether the run reads its ticks in a pass of their own before it plays them (run_ticks.h).
bool NeedsFirstPass(const RunOptions& options) {
  return !options.bQuiet || !options.strLog.empty() || !options.strState.empty() ||
         (!options.bNoProgress && StderrIsTerminal());
}

// The session and its ticks; false with the message that says what is wrong with them.
bool LoadInputs(const RunOptions& options, Session* pSession, RunTicks* pTicks, std::ostream& err) {
  std::string strSession = options.strSession;
  if (strSession.empty()) {
    strSession = DefaultSessionPath();
    if (strSession.empty()) {
      err << "ocohost: no session given and examples/default.toml not found\n";
      return false;
    }
  }
  InputError error;
  if (!LoadSession(strSession, pSession, &error)) {
    err << error.Text() << "\n";
    return false;
  }
  for (const InputError& warning : pSession->warnings) {
    err << "ocohost: warning: " << warning.Text() << "\n";
  }
  TickOptions tickOptions;
  tickOptions.pWarnings = &err;
  if (!options.strSeparator.empty() &&
      !SeparatorFromText(options.strSeparator, &tickOptions.cSeparator)) {
    err << "ocohost: --separator: \"" << options.strSeparator
        << "\" is none of comma, semicolon, tab or one character\n";
    return false;
  }
  const std::vector<std::string>& paths =
      options.tickPaths.empty() ? pSession->tickFiles : options.tickPaths;
  for (const std::string& strPath : paths) {
    if (!options.strState.empty() && IsStreamedInput(strPath)) {
      err << "ocohost: --state: " << TickPathName(strPath)
          << " is read once as it comes; a --state folder needs tick files it can read again\n";
      return false;
    }
  }
  // What --state records of the tick files is hashed by the first pass.
  return PrepareTicks(*pSession, paths, tickOptions, NeedsFirstPass(options),
                      !options.strState.empty(), pTicks, err);
}

// The tick files a run plays, in order.
std::vector<std::string> TickFilesOf(const RunOptions& options, const Session& session) {
  std::vector<std::string> files;
  for (const std::string& strPath :
       options.tickPaths.empty() ? session.tickFiles : options.tickPaths) {
    std::vector<std::string> some;
    InputError error;
    if (TickFiles(strPath, &some, &error)) files.insert(files.end(), some.begin(), some.end());
  }
  return files;
}

// What a --state folder records of the run's inputs: their contents, the session's hashed here,
// the tick files' as they were loaded.
bool PlayedAgainstOf(const Session& session, const RunTicks& ticks, PlayedAgainst* pPlayed,
                     std::string* pError) {
  FileStamp stamp;
  stamp.strRole = "session";
  stamp.strPath = session.strFile;
  if (!HashFile(session.strFile, &stamp.nHash, &stamp.nSize)) {
    *pError = session.strFile + ": cannot be read";
    return false;
  }
  pPlayed->files.push_back(stamp);
  for (const TickFileHash& hash : ticks.hashes) {
    pPlayed->files.push_back(FileStamp{"ticks", hash.strPath, hash.nSize, hash.nHash});
  }
  pPlayed->nConditions = std::max<size_t>(1, session.conditions.size());
  pPlayed->nTicks = ticks.nTicks;
  pPlayed->tFirstTick = ticks.first.t;
  pPlayed->tLastTick = ticks.last.t;
  return true;
}

// The --state folder, locked and checked against this session and its ticks; false with
// *pCode kExitRefused, or kExitWriteFailed when making or mending it failed to write.
bool OpenState(const RunOptions& options, const Session& session, const RunTicks& ticks,
               DurableState* pDurable, ExitCode* pCode, std::ostream& err) {
  if (options.strState.empty()) return true;
  std::string strError;
  PlayedAgainst played;
  pDurable->SetLedger(options.strLedger);
  if (!PlayedAgainstOf(session, ticks, &played, &strError) ||
      !pDurable->Open(options.strState, played, &strError)) {
    err << "ocohost: --state: " << strError << "\n";
    *pCode = pDurable->WriteFailed() ? kExitWriteFailed : kExitRefused;
    return false;
  }
  return true;
}

// The plug-in module the run loads: --plugin, or the built one.
std::string ModulePath(const RunOptions& options) {
  return options.strPlugin.empty() ? DefaultModulePath() : options.strPlugin;
}

// Every output the run writes, with the files it reads: none may be another.
bool CheckOutputs(const RunOptions& options, const Session& session, std::ostream& err) {
  std::vector<NamedPath> inputs = {{"the session file", session.strFile}};
  for (const std::string& strPath : TickFilesOf(options, session)) {
    if (strPath != "-") inputs.push_back({"a tick file", strPath});
  }
  inputs.push_back({"the plug-in", ModulePath(options)});
  if (!options.strState.empty()) {
    for (const char* pszName : {"task", "journal", "market", "lock"}) {
      inputs.push_back({"a file of the --state folder", options.strState + "/" + pszName});
    }
  }
  std::vector<NamedPath> outputs;
  for (size_t i = 0; i < OutputFormats().size(); ++i) {
    outputs.push_back({OutputFormats()[i].pszOption, options.outputs[i]});
  }
  outputs.push_back({"--log", options.strLog});
  return OutputsWritable(outputs, inputs, err);
}

// A session of several conditions asks for no output that only one condition has; false with
// the message that says so.
bool CheckManyOutputs(const RunOptions& options, const Session& session, std::ostream& err) {
  for (size_t i = 0; i < OutputFormats().size(); ++i) {
    const OutputFormat& format = OutputFormats()[i];
    if (options.outputs[i].empty() || format.pWriteMany != nullptr) continue;
    err << "ocohost: " << format.pszOption << " " << format.pszOneOnly << "; " << session.strFile
        << " has " << session.conditions.size() << " conditions (use " << ManyConditionOptions()
        << ")\n";
    return false;
  }
  return true;
}

// The files asked for, all of them or none; false when they could not be written.
bool WriteOutputs(const RunOptions& options, const PlayedCondition& played, std::ostream& err) {
  const std::vector<const Event*> summaries = played.timeline.Of(EventKind::SUMMARY);
  const bool bSummary = !summaries.empty() && summaries.back()->pRun;
  std::vector<OutputFile> files;
  for (size_t i = 0; i < OutputFormats().size(); ++i) {
    const OutputFormat& format = OutputFormats()[i];
    if (options.outputs[i].empty() || (format.bNeedsSummary && !bSummary)) continue;
    auto write = format.pWriteOne;
    files.push_back(
        {options.outputs[i], [&played, write](std::ostream& file) { write(file, played); }});
  }
  return WriteOutputFiles(files, err);
}

// The run of a session of one condition: its timeline as it plays, its outputs, what went wrong.
ExitCode RunOne(const RunOptions& options, const Session& session, const RunTicks& ticks,
                IHostLog* pLog, DurableState* pDurable, std::ostream& out, std::ostream& err) {
  hostkit::KitRuleHost host;
  // Nothing here reads the kit's call record; a long session would only pay for it.
  host.SetRecording(false);
  host.Service().SetLog(pLog);

  Timeline timeline(session);
  if (!options.bQuiet) {
    out << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
        << "  session " << session.strFile << ", " << ticks.Described() << ", times in "
        << SessionTimeZone() << "\n";
    timeline.SetLive(TextSink(out, ticks.SpansDays()));
  }
  PlayRequest request;
  request.strModulePath = ModulePath(options);
  request.nSeed = options.nSeed;
  request.replay.pDurable = pDurable;
  request.replay.seek = ticks.Seek();
  if (!options.bNoProgress && ticks.nTicks >= kProgressFromTicks && StderrIsTerminal()) {
    request.replay.pProgress = &err;
    request.replay.nTotalTicks = ticks.nTicks;
  }
  std::vector<Tick> kept;
  const PlayResult played =
      PlayCondition(session, ticks.Input(OutputsNeedTicks(options.outputs) ? &kept : nullptr),
                    request, host, timeline);
  host.Service().SetLog(nullptr);
  if (played.bInputFailed) {
    err << played.inputError.Text() << "\n";
    return kExitRefused;
  }
  if (!played.bStarted) err << "ocohost: " << played.strError << "\n";
  if (!WriteOutputs(options, PlayedCondition{session, kept, timeline}, err)) {
    return kExitWriteFailed;
  }
  for (const Event* pWarning : timeline.Of(EventKind::WARNING)) {
    err << "ocohost: warning: " << pWarning->strText << "\n";
  }
  const ExitCode eCode = ExitCodeOf(played);
  if (eCode == kExitWriteFailed) {
    for (const Event* pFailure : timeline.Of(EventKind::FAILURE)) {
      if (pFailure->nHResult == 0) err << "ocohost: " << pFailure->strText << "\n";
    }
  } else if (eCode != kExitPlayed) {
    err << "ocohost: the session ended with an error (see the timeline)\n";
  }
  return eCode;
}

}  // namespace

std::string DefaultSessionPath() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path dir = FsPath(ExecutableDir());
  for (int i = 0; i < 5 && !dir.empty(); ++i) {
    const fs::path candidate = dir / "examples" / "default.toml";
    if (fs::exists(candidate, error)) return Utf8Path(candidate.lexically_normal());
    dir = dir.parent_path();
  }
  const fs::path source = fs::path(OCO_SOURCE_DIR) / "examples" / "default.toml";
  return fs::exists(source, error) ? source.string() : std::string();
}

ExitCode RunSession(const RunOptions& options, std::ostream& out, std::ostream& err) {
  PinSessionTimeZone();
  Session session;
  RunTicks ticks;
  if (!LoadInputs(options, &session, &ticks, err)) return kExitRefused;
  if (!session.conditions.empty() && !CheckManyOutputs(options, session, err)) return kExitRefused;
  if (!CheckOutputs(options, session, err)) return kExitRefused;
  DurableState durable;
  ExitCode eRefused = kExitRefused;
  if (!OpenState(options, session, ticks, &durable, &eRefused, err)) return eRefused;
  DurableState* pDurable = options.strState.empty() ? nullptr : &durable;

  FillRegistry(session);
  // The log is written as it comes (it can be followed), so it is the one output that is not
  // written whole: a write that fails is told at the end.
  std::unique_ptr<std::ofstream> logFile;
  if (!options.strLog.empty()) {
    logFile = std::make_unique<std::ofstream>(FsPath(options.strLog), std::ios::binary);
    if (!*logFile) {
      err << "ocohost: cannot write " << options.strLog << "\n";
      return kExitRefused;
    }
  }
  SessionLog log(logFile.get(), ticks.SpansDays());
  ExitCode eCode = kExitPlayed;
  if (session.conditions.empty()) {
    eCode = RunOne(options, session, ticks, &log, pDurable, out, err);
  } else {
    SeededGuids guids;
    std::string strError;
    if (options.nSeed && !guids.Start(*options.nSeed, &strError)) {
      err << "ocohost: " << strError << "\n";
      return kExitPlayFailed;
    }
    eCode = RunConditions(session, ticks, &log, ModulePath(options), options.outputs, pDurable,
                          options.bQuiet ? nullptr : &out, err);
  }
  if (logFile && (!log.Flush() || !logFile->flush())) {
    err << "ocohost: cannot write " << options.strLog << ": the log is cut short\n";
    return kExitWriteFailed;
  }
  return eCode;
}

}  // namespace ocohost
