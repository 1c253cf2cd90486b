// ocohost's exit codes, made here at the top from what the rooms below return (README, "Exit
// codes"). The sweep's commands keep their own, of the same meanings.
#ifndef HOST_OCOHOST_RUN_EXIT_CODE_H_
#define HOST_OCOHOST_RUN_EXIT_CODE_H_

#include "host/ocohost/play/play_condition.h"

namespace ocohost {

enum ExitCode {
  kExitPlayed = 0,       // the session played to its end (or --help was asked)
  kExitPlayFailed = 1,   // the plug-in could not be loaded, made no task or let an error through
  kExitRefused = 2,      // the command line, the session, the ticks, an output or --state is
                         // wrong: nothing was played or written
  kExitWriteFailed = 3,  // a write failed midway: the run stopped there, and --state resumes it
};

// The exit code of a play: kExitPlayFailed when it never started.
inline ExitCode ExitCodeOf(const PlayResult& played) {
  if (!played.bStarted) return kExitPlayFailed;
  switch (played.eEnd) {
    case PlayEnd::kPlayed:
      return kExitPlayed;
    case PlayEnd::kPluginFailed:
      return kExitPlayFailed;
    case PlayEnd::kStateWriteFailed:
      return kExitWriteFailed;
  }
  return kExitPlayFailed;
}

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_EXIT_CODE_H_
