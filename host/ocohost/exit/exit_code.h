// ocohost's process exit codes (README, "Exit codes"), named once: the top makes them from what
// the rooms below return, and a sweep's parent reads its workers' by the same names. No includes,
// so that any room may name them.
#ifndef HOST_OCOHOST_EXIT_EXIT_CODE_H_
#define HOST_OCOHOST_EXIT_EXIT_CODE_H_

namespace ocohost {

enum ExitCode {
  kExitPlayed = 0,       // the session played to its end (or --help was asked)
  kExitPlayFailed = 1,   // the plug-in could not be loaded, made no task or let an error through
  kExitRefused = 2,      // the command line, the session, the ticks, an output or --state is
                         // wrong: nothing was played or written
  kExitWriteFailed = 3,  // a write failed midway: the run stopped there, and --state resumes it
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_EXIT_EXIT_CODE_H_
