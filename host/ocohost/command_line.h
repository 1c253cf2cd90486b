// ocohost's command line: reads the session and its ticks, fills the host kit's registry, loads
// the plug-in, plays the session and writes the timeline (stdout, --json, --svg).
//
// Exit codes: 0 the session played to its end; 1 the plug-in could not be loaded, made no task
// or let an error through; 2 the command line, the session or the tick file is wrong.
#ifndef HOST_OCOHOST_COMMAND_LINE_H_
#define HOST_OCOHOST_COMMAND_LINE_H_

#include <ostream>
#include <string>

namespace ocohost {

int RunOcohost(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The bundled default session, found upwards from the executable; "" when it is not there.
std::string DefaultSessionPath();

}  // namespace ocohost

#endif  // HOST_OCOHOST_COMMAND_LINE_H_
