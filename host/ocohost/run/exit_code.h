// A play's end as ocohost's exit code (the codes: exit/exit_code.h).
#ifndef HOST_OCOHOST_RUN_EXIT_CODE_H_
#define HOST_OCOHOST_RUN_EXIT_CODE_H_

#include "host/ocohost/exit/exit_code.h"
#include "host/ocohost/play/play_condition.h"

namespace ocohost {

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
