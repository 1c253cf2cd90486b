// One run of ocohost on a session: the session and its ticks read, the --state folder opened,
// the plug-in loaded and played (one condition, or each of a session's [[condition]] entries),
// and the timeline printed and written as the options ask. The command line fills RunOptions.
#ifndef HOST_OCOHOST_RUN_RUN_SESSION_H_
#define HOST_OCOHOST_RUN_RUN_SESSION_H_

#include <stdint.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/reports/outputs.h"
#include "host/ocohost/exit/exit_code.h"

namespace ocohost {

struct RunOptions {
  std::string strSession;  // "" for the bundled default session
  OutputPaths outputs = OutputPaths(OutputFormats().size());
  std::string strLog;
  std::string strPlugin;               // "" for the built module
  std::vector<std::string> tickPaths;  // empty: the session's own
  std::string strSeparator;
  std::string strState;
  std::string strLedger;  // "" for OCOHOST_LEDGER or the default
  bool bQuiet = false;
  bool bNoProgress = false;
  std::optional<uint64_t> nSeed;
};

// Runs the session as options say: its timeline on out, warnings and errors on err. Returns the
// exit code (exit_code.h); kExitRefused leaves every output and the --state folder untouched.
ExitCode RunSession(const RunOptions& options, std::ostream& out, std::ostream& err);

// The bundled default session, found upwards from the executable; "" when it is not there.
std::string DefaultSessionPath();

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_RUN_SESSION_H_
