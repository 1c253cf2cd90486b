/*
 * Takes one run of a session from the command line to an exit code. Options are parsed first, then
 * the session, its ticks and the optional state folder are loaded, and a failure in any of these
 * ends the run with 2 before the plug-in is opened. The session then fills the process-wide
 * registry, a Workstation opens the plug-in module, and Replay feeds it the ticks while a Timeline
 * collects the events. The clock override is set to the first tick before the module opens and is
 * cleared on both ways out. The JSON and SVG reports are drawn from the timeline once the replay
 * is over.
 */
#include "host/ocohost/app.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/kit/host_objects.h"
#include "host/kit/quote_proxy.h"
#include "host/kit/registry.h"
#include "host/ocohost/os.h"
#include "host/ocohost/replay.h"
#include "host/ocohost/session.h"
#include "host/ocohost/session_log.h"
#include "host/ocohost/state_store.h"
#include "host/ocohost/ticks.h"
#include "host/ocohost/timeline.h"
#include "host/ocohost/workstation.h"

#ifndef OCO_SOURCE_DIR
// Without a build-defined source folder, the last place searched for the bundled session is
// examples/ under the working directory.
#define OCO_SOURCE_DIR "."
#endif

namespace ocohost {

namespace {

// Replays of fewer ticks end before a bar would help.
const size_t kProgressFromTicks = 20000;

// The registry and the quote proxy are singletons that outlive a run, so both are emptied here.
// Otherwise a second run in the same process would still see the symbols and quotes of the first.
// It has to run before the workstation opens.
void FillRegistry(const Session& session) {
  hostkit::Registry& registry = hostkit::Registry::Instance();
  registry.Clear();
  for (const hostkit::KitExchange& exchange : session.exchanges) registry.AddExchange(exchange);
  for (const hostkit::KitLadder& ladder : session.ladders) registry.AddLadder(ladder);
  for (const SessionSymbol& symbol : session.symbols) registry.AddSymbol(symbol.kit);
  hostkit::QuoteProxy::Instance().Reset();
}

// The writer is called only if the file could be opened. The second test of the stream covers both
// a failed open and an error recorded while writing, so one message serves for the two.
bool WriteFile(const std::string& strPath, std::ostream& err,
               const std::function<void(std::ostream&)>& write) {
  std::ofstream file(strPath, std::ios::binary);
  if (file) write(file);
  if (!file) {
    err << "ocohost: cannot write " << strPath << "\n";
    return false;
  }
  return true;
}

}  // namespace

// Returns an empty string when no bundled session is found, which the caller reports as an error.
std::string DefaultSessionPath() {
  namespace fs = std::filesystem;
  // Passing an error code keeps exists() from throwing on a folder that cannot be read; such a
  // folder counts as a miss.
  std::error_code error;
  fs::path dir = ExecutableDir();
  // Looks in the executable's folder and up to four above it: from /a/b/c/d/e the last one tried
  // is /a. The count is what ends the climb at the root, whose parent is itself and so never
  // empty.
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
      "shows what the plug-in sent, when and why."};
  std::string strSession;
  std::string strJson;
  std::string strSvg;
  std::string strLog;
  std::string strPlugin;
  std::string strState;
  bool bQuiet = false;
  bool bNoProgress = false;
  app.add_option("session", strSession,
                 "the session file (TOML); without one, the bundled examples/default.toml");
  app.add_option("--json", strJson, "also write the events as JSON to this file");
  app.add_option("--svg", strSvg, "also draw the trigger symbol's prices and the sends (SVG)");
  app.add_option("--log", strLog, "write the plug-in's log lines to this file");
  app.add_option("--plugin", strPlugin, "the plug-in module to load (default: the built one)");
  app.add_option("--state", strState,
                 "keep the task store, the order journal and the simulated market in this folder, "
                 "and resume from it when started again");
  app.add_flag("-q,--quiet", bQuiet, "print no timeline");
  app.add_flag("--no-progress", bNoProgress, "no progress bar on stderr");
  app.footer(SessionHelp());
  // A session path may start with "/" on Windows too (Wine maps Unix paths).
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, with code 0, and its text goes to out. CLI11's
    // own codes for real errors are folded into 2.
    const int nCode = app.exit(e, out, err);
    return nCode == 0 ? 0 : 2;
  }

  // Done before any session or tick time is read or printed.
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
  std::vector<Tick> ticks;
  if (!LoadTicks(session, &ticks, &error)) {
    err << error.Text() << "\n";
    return 2;
  }

  DurableState durable;
  if (!strState.empty()) {
    std::string strError;
    if (!durable.Open(strState, &strError)) {
      err << "ocohost: --state: " << strError << "\n";
      return 2;
    }
  }

  FillRegistry(session);
  // Declared before the log that is handed its raw pointer, so the stream outlives it. The pointer
  // is null without --log.
  std::unique_ptr<std::ofstream> logFile;
  if (!strLog.empty()) {
    logFile = std::make_unique<std::ofstream>(strLog, std::ios::binary);
    if (!*logFile) {
      err << "ocohost: cannot write " << strLog << "\n";
      return 2;
    }
  }
  SessionLog log(logFile.get());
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
  // Needs at least one tick. The clock is set before the module opens, so that opening already
  // happens at session time.
  AfxSetClockOverride(ticks.front().t);
  int nResult = 1;
  {
    Workstation workstation(session, host, timeline);
    std::string strError;
    if (!workstation.Open(strPlugin.empty() ? DefaultModulePath() : strPlugin, &strError)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    Replay replay(session, ticks, workstation, host, timeline);
    ReplayOptions options;
    // Only a state folder that was opened above reaches the replay; otherwise pDurable keeps its
    // default.
    if (!strState.empty()) options.pDurable = &durable;
    if (!bNoProgress && ticks.size() >= kProgressFromTicks && StderrIsTerminal()) {
      options.pProgress = &err;
    }
    nResult = replay.Run(options);
    // The workstation is closed, and then destroyed with the replay at the end of this block,
    // while the clock override and the log are still in place.
    workstation.Close();
  }
  AfxClearClockOverride();
  host.Service().SetLog(nullptr);
  // The reports are written even when the replay ended with an error. A report that cannot be
  // written returns 2 in place of the replay's result, and a failed JSON file means the SVG is not
  // tried.
  if (!strJson.empty() &&
      !WriteFile(strJson, err, [&](std::ostream& file) { timeline.WriteJson(file, ticks); })) {
    return 2;
  }
  if (!strSvg.empty() &&
      !WriteFile(strSvg, err, [&](std::ostream& file) { timeline.WriteSvg(file, ticks); })) {
    return 2;
  }
  if (nResult != 0) err << "ocohost: the session ended with an error (see the timeline)\n";
  return nResult;
}

}  // namespace ocohost
