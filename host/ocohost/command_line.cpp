// ocohost's command line: the options of a run of a session, or "sweep" and "sweep-merge" handed
// to the sweep's own command lines.
#include "host/ocohost/command_line.h"

#include <CLI/CLI.hpp>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/market/fills.h"
#include "host/ocohost/exit/exit_code.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/reports/outputs.h"
#include "host/ocohost/run/run_session.h"
#include "host/ocohost/sweep/sweep.h"

namespace ocohost {

// Handles the command line in three stages: the options are bound to one RunOptions, a leading
// "sweep" or "sweep-merge" is handed over with the rest of the arguments, and otherwise the
// arguments are parsed and the session run. The signal is ignored first, so that the sweep
// commands run under the same setting as a session.
int RunOcohost(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // A file-size limit makes a write fail, which is reported, rather than end the process.
  IgnoreFileSizeSignal();
  CLI::App app{
      "ocohost: the reference host of the OCO trade-rule plug-in. It loads the plug-in through "
      "its two exports, fills its panel, plays a session of quotes against the condition and "
      "shows what the plug-in sent, when and why. Parameter sweeps: ocohost sweep --help and "
      "ocohost sweep-merge --help."};
  // Each option below keeps a reference into this object and the parse writes through it, so it
  // has to live at least until the parse is done. A field whose option is not given keeps its
  // initial value.
  RunOptions o;
  app.add_option("session", o.strSession,
                 "the session file (TOML); without one, the bundled examples/default.toml");
  // The index pairs a row of the format table with its slot in o.outputs, so the two must keep the
  // same order and length.
  for (size_t i = 0; i < OutputFormats().size(); ++i) {
    app.add_option(OutputFormats()[i].pszOption, o.outputs[i], OutputFormats()[i].pszHelp);
  }
  app.add_option("--log", o.strLog, "write the plug-in's log lines to this file");
  app.add_option("--seed", o.nSeed,
                 "make the task and batch GUIDs the plug-in receives from this seed, so that two "
                 "runs of a session are byte for byte the same")
      // Read as unsigned, -1 would pass as 2^64-1.
      ->check(CLI::Validator(
          [](std::string& str) {
            // For a CLI11 validator an empty string means accepted, and other text is the error.
            // It sees the argument before conversion to a number: "-1" holds a '-', so the message
            // becomes "-1 is below 0; a seed is from 0".
            return str.find('-') == std::string::npos ? std::string()
                                                      : str + " is below 0; a seed is from 0";
          },
          ""));
  app.add_option("--plugin", o.strPlugin, "the plug-in module to load (default: the built one)");
  app.add_option("--ticks", o.tickPaths,
                 "play these tick files or folders (in this order) instead of the session's; - for "
                 "standard input");
  app.add_option("--separator", o.strSeparator,
                 "the tick files' separator: comma, semicolon, tab or one character (default: "
                 "found from each file's first row)");
  app.add_option("--state", o.strState,
                 "keep the task store, the order journal and the simulated market in this folder, "
                 "and resume from it when started again");
  app.add_option("--ledger", o.strLedger,
                 "the folder of the simulated market's ledger, which remembers every order a "
                 "--state folder has had executed (default: $OCOHOST_LEDGER, else "
                 "ocohost/ledger in the user's state folder)");
  app.add_flag("-q,--quiet", o.bQuiet, "print no timeline");
  app.add_flag("--no-progress", o.bNoProgress, "no progress bar on stderr");
  app.footer(std::string(SessionHelp()) + TickFileHelp() + "\n" + FillModelHelp() +
             R"(
Exit codes: 0 the session played to its end; 1 the plug-in could not be loaded, made no task
or let an error through; 2 the session, the tick files, an output or the --state folder is
wrong, and nothing was played or written; 3 a write failed midway (the --state folder, an
output, the log): the run stopped there, and a --state folder resumes it.
)");
  // A session path may start with "/" on Windows too (Wine maps Unix paths).
  app.allow_windows_style_options(false);
  // Decided before the parse, since these commands have options that the app above does not know.
  // Only the first argument counts: in "ocohost -q sweep" the word is taken as a session path, and
  // a session file named just "sweep" has to be given as "./sweep".
  if (argc > 1 && (std::string(argv[1]) == "sweep" || std::string(argv[1]) == "sweep-merge")) {
    // Dropping one argument leaves the command word where a program name stands, as argv[0] of the
    // sweep's own command line.
    return ExitCodeOf(std::string(argv[1]) == "sweep"
                          ? RunSweep(argc - 1, argv + 1, out, err)
                          : RunSweepMerge(argc - 1, argv + 1, out, err));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help, where exit prints the help to out and returns 0. Its various
    // nonzero codes for real errors are folded into kExitRefused, so an unknown option ends with
    // 2.
    return app.exit(e, out, err) == 0 ? kExitPlayed : kExitRefused;
  }

  return RunSession(o, out, err);
}

}  // namespace ocohost
