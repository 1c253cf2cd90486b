// ocohost's command line: `ocohost [SESSION] [options]` runs a session (run/run_session.h),
// `ocohost sweep ...` and `ocohost sweep-merge ...` the sweep's commands.
//
// Exit codes: exit/exit_code.h.
#ifndef HOST_OCOHOST_COMMAND_LINE_H_
#define HOST_OCOHOST_COMMAND_LINE_H_

#include <ostream>
#include <string>

namespace ocohost {

// Runs the command line argv with the process's streams; returns the process's exit code.
int RunOcohost(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_COMMAND_LINE_H_
