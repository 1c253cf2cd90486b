// Worker processes of a sweep: copies of ocohost started with their own command lines, each
// told what to do on its standard input and writing result lines on its standard output, which
// the parent reads as they come. One process per worker because the plug-in module's state is
// per process.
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

// The caller's side of the conversation with the workers, all on the calling thread.
class WorkerTalk {
 public:
  virtual ~WorkerTalk() = default;
  // What to write on worker i's stdin now, "" for nothing yet; false when it gets nothing more
  // (its stdin is closed). Asked when the workers start and after every piece of output.
  virtual bool Feed(size_t i, std::string* pText) = 0;
  // A line worker i wrote, without its line end.
  virtual void Line(size_t i, const std::string& strLine) = 0;
  // Worker i's output has ended (it has exited, or is about to).
  virtual void Ended(size_t i) = 0;
};

// False where worker processes are not available.
bool WorkersAvailable();

// Starts one process of strProgram per command line (argument lists without the program), talks
// with them through talk until every one's output has ended, waits for all, and fills
// *pExitCodes. A worker that has ended is no longer fed, and writing to it does the caller no
// harm. False with *pError when a process could not be started.
bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                WorkerTalk& talk, std::vector<int>* pExitCodes, std::string* pError);

// A worker's own end of the talk: the next line it is told (false at the end), and a line to
// write back (false when the caller has gone).
struct WorkerEnd {
  std::function<bool(std::string*)> read;
  std::function<bool(const std::string&)> write;
};

// True where a worker can be a copy of this process made once it is set up, which spares each
// worker the set-up.
bool WorkersFork();

// As RunWorkers, with nWorkers copies of this process, each running workerMain and ending with
// the code it gives. The copies must not flush what this process has buffered for its outputs;
// they end without doing so.
bool ForkWorkers(size_t nWorkers, const std::function<int(WorkerEnd&)>& workerMain,
                 WorkerTalk& talk, std::vector<int>* pExitCodes, std::string* pError);

// The ocohost program beside the running executable.
std::string OcohostProgram();

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_WORKERS_H_
