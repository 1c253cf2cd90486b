// Worker processes of a sweep: copies of ocohost started with their own command lines, each
// writing result lines on its standard output, which the parent reads as they come. One process
// per worker because the plug-in module's state is per process.
//
// workers_posix.cpp (posix_spawn, pipes, poll) and workers_win32.cpp (CreateProcessW, pipes, a
// reader thread per worker) implement it.
#ifndef HOST_OCOHOST_SWEEP_WORKERS_H_
#define HOST_OCOHOST_SWEEP_WORKERS_H_

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

namespace ocohost {

// False where worker processes are not available.
bool WorkersAvailable();

// Starts one process of strProgram per command line (argument lists without the program), reads
// every line each writes on stdout and hands it to onLine with the process's index (without its
// line end), waits for all, and fills *pExitCodes. A process that canRead refuses is not read
// until it allows it again: its pipe fills and it waits, which bounds what the caller holds;
// when it refuses every open one, all are read. False with *pError when a process could not be
// started.
bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                const std::function<void(size_t, const std::string&)>& onLine,
                const std::function<bool(size_t)>& canRead, std::vector<int>* pExitCodes,
                std::string* pError);

// The ocohost program beside the running executable.
std::string OcohostProgram();

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_WORKERS_H_
