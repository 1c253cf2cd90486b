// Worker processes on POSIX: each a posix_spawn of ocohost, its stdout read through a pipe, all
// of them polled at once.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/ocohost/os/os.h"
#include "host/ocohost/sweep/workers.h"

extern char** environ;

namespace ocohost {

bool WorkersAvailable() { return true; }

std::string OcohostProgram() { return ExecutableDir() + "/ocohost"; }

bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                const std::function<void(size_t, const std::string&)>& onLine,
                const std::function<bool(size_t)>& canRead, std::vector<int>* pExitCodes,
                std::string* pError) {
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string strPending;
  };
  std::vector<Worker> workers(args.size());
  bool bStarted = true;
  for (size_t i = 0; i < args.size() && bStarted; ++i) {
    int fds[2];
    if (pipe(fds) != 0) {
      *pError = std::string("cannot make a pipe: ") + strerror(errno);
      bStarted = false;
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The other workers' pipes stay with their own processes.
    for (size_t k = 0; k < i; ++k) posix_spawn_file_actions_addclose(&actions, workers[k].fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& arg : args[i]) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int nError =
        posix_spawn(&workers[i].pid, strProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (nError != 0) {
      close(fds[0]);
      *pError = "cannot start " + strProgram + ": " + strerror(nError);
      bStarted = false;
      break;
    }
    workers[i].fd = fds[0];
  }
  if (!bStarted) {
    for (Worker& worker : workers) {
      if (worker.pid > 0) kill(worker.pid, SIGTERM);
    }
  }
  size_t nOpen = 0;
  for (const Worker& worker : workers) nOpen += worker.fd >= 0 ? 1 : 0;
  std::vector<pollfd> polls;
  char buf[65536];
  while (nOpen > 0) {
    polls.clear();
    for (size_t i = 0; i < workers.size(); ++i) {
      if (workers[i].fd >= 0 && canRead(i)) polls.push_back(pollfd{workers[i].fd, POLLIN, 0});
    }
    if (polls.empty()) {
      for (const Worker& worker : workers) {
        if (worker.fd >= 0) polls.push_back(pollfd{worker.fd, POLLIN, 0});
      }
    }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < workers.size(); ++i) {
      Worker& worker = workers[i];
      if (worker.fd < 0) continue;
      bool bReady = false;
      for (const pollfd& p : polls) bReady |= p.fd == worker.fd && p.revents != 0;
      if (!bReady) continue;
      const ssize_t n = read(worker.fd, buf, sizeof buf);
      if (n > 0) {
        worker.strPending.append(buf, static_cast<size_t>(n));
        size_t nStart = 0;
        for (size_t nEol; (nEol = worker.strPending.find('\n', nStart)) != std::string::npos;
             nStart = nEol + 1) {
          onLine(i, worker.strPending.substr(nStart, nEol - nStart));
        }
        worker.strPending.erase(0, nStart);
      } else if (n == 0 || errno != EINTR) {
        if (!worker.strPending.empty()) onLine(i, worker.strPending);
        close(worker.fd);
        worker.fd = -1;
        --nOpen;
      }
    }
  }
  pExitCodes->assign(workers.size(), -1);
  for (size_t i = 0; i < workers.size(); ++i) {
    if (workers[i].pid <= 0) continue;
    int nStatus = 0;
    while (waitpid(workers[i].pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    (*pExitCodes)[i] = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
  }
  return bStarted;
}

}  // namespace ocohost
