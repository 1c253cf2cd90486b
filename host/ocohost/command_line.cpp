#include "host/ocohost/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "host/kit/host_objects.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/market/fills.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/os/seeded_guids.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/sweep/sweep.h"
#include "host/ocohost/reports/summary.h"
#include "host/ocohost/play/session_log.h"
#include "host/ocohost/state/state_store.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/play/workstation.h"

#ifndef OCO_SOURCE_DIR
#define OCO_SOURCE_DIR "."
#endif

namespace ocohost {

namespace {

// Replays of fewer ticks end before a bar would help.
const size_t kProgressFromTicks = 20000;

}  // namespace

std::string DefaultSessionPath() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path dir = ExecutableDir();
  for (int i = 0; i < 5 && !dir.empty(); ++i) {
    const fs::path candidate = dir / "examples" / "default.toml";
    if (fs::exists(candidate, error)) return candidate.lexically_normal().string();
    dir = dir.parent_path();
  }
  const fs::path source = fs::path(OCO_SOURCE_DIR) / "examples" / "default.toml";
  return fs::exists(source, error) ? source.string() : std::string();
}

int RunOcohost(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "ocohost: the reference host of the OCO trade-rule plug-in. It loads the plug-in through "
      "its two exports, fills its panel, plays a session of quotes against the condition and "
      "shows what the plug-in sent, when and why. Parameter sweeps: ocohost sweep --help and "
      "ocohost sweep-merge --help."};
  std::string strSession;
  std::string strJson;
  std::string strSvg;
  std::string strOrdersCsv;
  std::string strLog;
  std::string strPlugin;
  std::vector<std::string> tickPaths;
  std::string strSeparator;
  std::string strState;
  bool bQuiet = false;
  bool bNoProgress = false;
  std::optional<uint64_t> nSeed;
  app.add_option("session", strSession,
                 "the session file (TOML); without one, the bundled examples/default.toml");
  app.add_option("--json", strJson, "also write the events as JSON to this file");
  app.add_option("--svg", strSvg, "also draw the trigger symbol's prices and the sends (SVG)");
  app.add_option("--orders-csv", strOrdersCsv,
                 "also write one row per order sent, with its fill, to this file (CSV)");
  app.add_option("--log", strLog, "write the plug-in's log lines to this file");
  app.add_option("--seed", nSeed,
                 "make the task and batch GUIDs the plug-in receives from this seed, so that two "
                 "runs of a session are byte for byte the same");
  app.add_option("--plugin", strPlugin, "the plug-in module to load (default: the built one)");
  app.add_option("--ticks", tickPaths,
                 "play these tick files or folders (in this order) instead of the session's");
  app.add_option("--separator", strSeparator,
                 "the tick files' separator: comma, semicolon, tab or one character (default: "
                 "found from each file's first row)");
  app.add_option("--state", strState,
                 "keep the task store, the order journal and the simulated market in this folder, "
                 "and resume from it when started again");
  app.add_flag("-q,--quiet", bQuiet, "print no timeline");
  app.add_flag("--no-progress", bNoProgress, "no progress bar on stderr");
  app.footer(std::string(SessionHelp()) + TickFileHelp() + "\n" + FillModelHelp());
  // A session path may start with "/" on Windows too (Wine maps Unix paths).
  app.allow_windows_style_options(false);
  if (argc > 1 && (std::string(argv[1]) == "sweep" || std::string(argv[1]) == "sweep-merge")) {
    return std::string(argv[1]) == "sweep" ? RunSweep(argc - 1, argv + 1, out, err)
                                           : RunSweepMerge(argc - 1, argv + 1, out, err);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int nCode = app.exit(e, out, err);
    return nCode == 0 ? 0 : 2;
  }

  PinSessionTimeZone();
  if (strSession.empty()) {
    strSession = DefaultSessionPath();
    if (strSession.empty()) {
      err << "ocohost: no session given and examples/default.toml not found\n";
      return 2;
    }
  }
  Session session;
  InputError error;
  if (!LoadSession(strSession, &session, &error)) {
    err << error.Text() << "\n";
    return 2;
  }
  TickOptions tickOptions;
  if (!strSeparator.empty() && !SeparatorFromText(strSeparator, &tickOptions.cSeparator)) {
    err << "ocohost: --separator: \"" << strSeparator
        << "\" is none of comma, semicolon, tab or one character\n";
    return 2;
  }
  std::vector<Tick> ticks;
  if (!LoadTicks(session, tickPaths.empty() ? session.tickFiles : tickPaths, tickOptions, &ticks,
                 &error)) {
    err << error.Text() << "\n";
    return 2;
  }

  if (!strState.empty() && !session.conditions.empty()) {
    err << "ocohost: --state keeps the task of one condition; " << session.strFile << " has "
        << session.conditions.size() << " conditions (play it without --state)\n";
    return 2;
  }
  if (!OutputsWritable({strJson, strSvg, strOrdersCsv}, err)) return 2;
  DurableState durable;
  if (!strState.empty()) {
    std::string strError;
    if (!durable.Open(strState, &strError) ||
        !durable.Resumes(StateSessionName(session.strFile), ticks.size(), ticks.front().t,
                         ticks.back().t, &strError)) {
      err << "ocohost: --state: " << strError << "\n";
      return 2;
    }
  }

  FillRegistry(session);
  std::unique_ptr<std::ofstream> logFile;
  if (!strLog.empty()) {
    logFile = std::make_unique<std::ofstream>(strLog, std::ios::binary);
    if (!*logFile) {
      err << "ocohost: cannot write " << strLog << "\n";
      return 2;
    }
  }
  SessionLog log(logFile.get());
  if (!session.conditions.empty()) {
    SeededGuids guids;
    std::string strError;
    if (nSeed && !guids.Start(*nSeed, &strError)) {
      err << "ocohost: " << strError << "\n";
      return 1;
    }
    return PlayConditions(session, ticks, &log, strPlugin.empty() ? DefaultModulePath() : strPlugin,
                          ConditionOutputs{strJson, strSvg, strOrdersCsv}, bQuiet ? nullptr : &out,
                          err);
  }
  hostkit::KitRuleHost host;
  // Nothing here reads the kit's call record; a long session would only pay for it.
  host.SetRecording(false);
  host.Service().SetLog(&log);

  Timeline timeline(session);
  if (!bQuiet) {
    out << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
        << "  session " << session.strFile << ", " << ticks.size() << " ticks from "
        << SessionTime(ticks.front().t, true) << " to " << SessionTime(ticks.back().t, true)
        << "\n";
    timeline.SetLive(&out);
  }
  AfxSetClockOverride(ticks.front().t);
  int nResult = 1;
  {
    SeededGuids guids;
    std::string strError;
    if (nSeed && !guids.Start(*nSeed, &strError)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    Workstation workstation(session, host, timeline);
    if (!workstation.Open(strPlugin.empty() ? DefaultModulePath() : strPlugin, &strError)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    Replay replay(session, ticks, workstation, host, timeline);
    ReplayOptions options;
    if (!strState.empty()) options.pDurable = &durable;
    if (!bNoProgress && ticks.size() >= kProgressFromTicks && StderrIsTerminal()) {
      options.pProgress = &err;
    }
    nResult = replay.Run(options);
    workstation.Close();
  }
  AfxClearClockOverride();
  host.Service().SetLog(nullptr);
  if (!strJson.empty() && !WriteOutputFile(strJson, err, [&](std::ostream& file) {
        timeline.WriteJson(file, ticks);
      })) {
    return 2;
  }
  if (!strSvg.empty() &&
      !WriteOutputFile(strSvg, err, [&](std::ostream& file) { timeline.WriteSvg(file, ticks); })) {
    return 2;
  }
  const std::vector<const Event*> summaries = timeline.Of(EventKind::SUMMARY);
  if (!strOrdersCsv.empty() && !summaries.empty() && summaries.back()->pRun &&
      !WriteOutputFile(strOrdersCsv, err, [&](std::ostream& file) {
        WriteOrdersCsv(file, session, *summaries.back()->pRun);
      })) {
    return 2;
  }
  for (const Event* pWarning : timeline.Of(EventKind::WARNING)) {
    err << "ocohost: warning: " << pWarning->strText << "\n";
  }
  if (nResult != 0) err << "ocohost: the session ended with an error (see the timeline)\n";
  return nResult;
}

}  // namespace ocohost
