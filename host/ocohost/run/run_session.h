// One run of ocohost on a session: the session and its ticks read, the --state folder opened,
// the plug-in loaded and played (one condition, or each of a session's [[condition]] entries),
// and the timeline printed and written as the options ask. The command line fills RunOptions.
//
// Exit codes: 0 the session played to its end; 1 the plug-in could not be loaded, made no task
// or let an error through; 2 the session, the tick files, an output or the --state folder is
// wrong; 3 a write failed midway (the --state folder, an output, the log): the run stopped, and
// a --state folder resumes it.
#ifndef HOST_OCOHOST_RUN_RUN_SESSION_H_
#define HOST_OCOHOST_RUN_RUN_SESSION_H_

#include <stdint.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ocohost {

struct RunOptions {
  std::string strSession;  // "" for the bundled default session
  std::string strJson;
  std::string strSvg;
  std::string strHtml;
  std::string strOrdersCsv;
  std::string strLog;
  std::string strPlugin;               // "" for the built module
  std::vector<std::string> tickPaths;  // empty: the session's own
  std::string strSeparator;
  std::string strState;
  bool bQuiet = false;
  bool bNoProgress = false;
  std::optional<uint64_t> nSeed;
};

int RunSession(const RunOptions& options, std::ostream& out, std::ostream& err);

// The bundled default session, found upwards from the executable; "" when it is not there.
std::string DefaultSessionPath();

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_RUN_SESSION_H_
