// ocohost's command line: `ocohost [SESSION] [options]` runs a session (run/run_session.h),
// `ocohost sweep ...` and `ocohost sweep-merge ...` the sweep's commands.
//
// Exit codes: 0 the session played to its end; 1 the plug-in could not be loaded, made no task
// or let an error through; 2 the command line, the session or the tick file is wrong.
#ifndef HOST_OCOHOST_COMMAND_LINE_H_
#define HOST_OCOHOST_COMMAND_LINE_H_

#include <ostream>
#include <string>

namespace ocohost {

int RunOcohost(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_COMMAND_LINE_H_
