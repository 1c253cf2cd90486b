// Worker processes on POSIX: each a posix_spawn of ocohost, or a fork of this process, with its
// stdin and stdout on pipes, all of their outputs polled at once.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "host/ocohost/os/os.h"
#include "host/ocohost/sweep/workers.h"

extern char** environ;

namespace ocohost {

namespace {

struct Worker {
  pid_t pid = -1;
  int fdOut = -1;  // what it writes
  int fdIn = -1;   // what it is told
  std::string strPending;
};

void CloseFd(int* pFd) {
  if (*pFd >= 0) close(*pFd);
  *pFd = -1;
}

// A pipe whose ends are closed in every program started: the worker's own end is dup2'ed onto
// its stdin or stdout, and no worker keeps another's pipe open (which would keep it from ending).
bool MakePipe(int fds[2], std::string* pError) {
  if (pipe(fds) != 0) {
    *pError = std::string("cannot make a pipe: ") + strerror(errno);
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
}

// A worker's two pipes, or neither.
bool MakePipes(int in[2], int out[2], std::string* pError) {
  if (!MakePipe(in, pError)) return false;
  if (MakePipe(out, pError)) return true;
  close(in[0]);
  close(in[1]);
  return false;
}

bool Start(const std::string& strProgram, const std::vector<std::string>& args, Worker* pWorker,
           std::string* pError) {
  int in[2], out[2];
  if (!MakePipes(in, out, pError)) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(strProgram.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int nError =
      posix_spawn(&pWorker->pid, strProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (nError != 0) {
    close(in[1]);
    close(out[0]);
    pWorker->pid = -1;
    *pError = "cannot start " + strProgram + ": " + strerror(nError);
    return false;
  }
  pWorker->fdIn = in[1];
  pWorker->fdOut = out[0];
  return true;
}

// False when the worker has gone. SIGPIPE is ignored meanwhile, so that a worker that has just
// died does not take the sweep with it; the sweep's thread is its process's only one.
bool WriteAll(int fd, const std::string& strText) {
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  size_t nDone = 0;
  while (nDone < strText.size()) {
    const ssize_t n = write(fd, strText.data() + nDone, strText.size() - nDone);
    if (n > 0) {
      nDone += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return nDone == strText.size();
}

void FeedAll(std::vector<Worker>& workers, WorkerTalk& talk) {
  for (size_t i = 0; i < workers.size(); ++i) {
    Worker& worker = workers[i];
    if (worker.fdIn < 0) continue;
    std::string strText;
    if (!talk.Feed(i, &strText) || (!strText.empty() && !WriteAll(worker.fdIn, strText))) {
      CloseFd(&worker.fdIn);
    }
  }
}

// One read of worker i's output: its whole lines to talk, or its end. False at the end.
bool ReadOnce(size_t i, Worker& worker, WorkerTalk& talk) {
  char buf[65536];
  const ssize_t n = read(worker.fdOut, buf, sizeof buf);
  if (n < 0 && errno == EINTR) return true;
  if (n > 0) {
    worker.strPending.append(buf, static_cast<size_t>(n));
    size_t nStart = 0;
    for (size_t nEol; (nEol = worker.strPending.find('\n', nStart)) != std::string::npos;
         nStart = nEol + 1) {
      talk.Line(i, worker.strPending.substr(nStart, nEol - nStart));
    }
    worker.strPending.erase(0, nStart);
    return true;
  }
  if (!worker.strPending.empty()) talk.Line(i, worker.strPending);
  CloseFd(&worker.fdOut);
  CloseFd(&worker.fdIn);
  talk.Ended(i);
  return false;
}

void Converse(std::vector<Worker>& workers, WorkerTalk& talk) {
  size_t nOpen = 0;
  for (const Worker& worker : workers) nOpen += worker.fdOut >= 0 ? 1 : 0;
  FeedAll(workers, talk);
  std::vector<pollfd> polls;
  std::vector<size_t> which;
  while (nOpen > 0) {
    polls.clear();
    which.clear();
    for (size_t i = 0; i < workers.size(); ++i) {
      if (workers[i].fdOut < 0) continue;
      polls.push_back(pollfd{workers[i].fdOut, POLLIN, 0});
      which.push_back(i);
    }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < polls.size(); ++k) {
      if (polls[k].revents != 0 && !ReadOnce(which[k], workers[which[k]], talk)) --nOpen;
    }
    FeedAll(workers, talk);
  }
}

// Starting failed: what was started is stopped and only read to its end.
void StopAll(std::vector<Worker>& workers) {
  for (Worker& worker : workers) {
    CloseFd(&worker.fdIn);
    if (worker.pid > 0) kill(worker.pid, SIGTERM);
  }
}

// Talks with the workers to their ends, then waits for them.
void Finish(std::vector<Worker>& workers, WorkerTalk& talk, std::vector<int>* pExitCodes) {
  Converse(workers, talk);
  pExitCodes->assign(workers.size(), -1);
  for (size_t i = 0; i < workers.size(); ++i) {
    CloseFd(&workers[i].fdOut);
    CloseFd(&workers[i].fdIn);
    if (workers[i].pid <= 0) continue;
    int nStatus = 0;
    while (waitpid(workers[i].pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    (*pExitCodes)[i] = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
  }
}

// The forked worker's end of its pipes, read in pieces and written a line at a time.
WorkerEnd EndOf(int fdIn, int fdOut) {
  auto pBuffered = std::make_shared<std::string>();
  WorkerEnd end;
  end.read = [fdIn, pBuffered](std::string* pLine) {
    char buf[4096];
    size_t nEol;
    while ((nEol = pBuffered->find('\n')) == std::string::npos) {
      const ssize_t n = read(fdIn, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      pBuffered->append(buf, static_cast<size_t>(n));
    }
    pLine->assign(*pBuffered, 0, nEol);
    pBuffered->erase(0, nEol + 1);
    return true;
  };
  end.write = [fdOut](const std::string& strLine) { return WriteAll(fdOut, strLine + "\n"); };
  return end;
}

// The child keeps only its own ends: another worker's pipe kept open would never end.
bool Fork(std::vector<Worker>& workers, size_t i, const std::function<int(WorkerEnd&)>& workerMain,
          std::string* pError) {
  int in[2], out[2];
  if (!MakePipes(in, out, pError)) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    for (size_t k = 0; k < i; ++k) {
      close(workers[k].fdIn);
      close(workers[k].fdOut);
    }
    close(in[1]);
    close(out[0]);
    // What this process holds for its stdout is not the worker's to write, nor is anything the
    // run prints there (the rows go on their pipe).
    const int fdNull = open("/dev/null", O_WRONLY);
    if (fdNull >= 0) dup2(fdNull, 1);
    WorkerEnd end = EndOf(in[0], out[1]);
    _exit(workerMain(end));
  }
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    *pError = std::string("cannot start a worker: ") + strerror(errno);
    return false;
  }
  workers[i].pid = pid;
  workers[i].fdIn = in[1];
  workers[i].fdOut = out[0];
  return true;
}

}  // namespace

bool WorkersAvailable() { return true; }

bool WorkersFork() { return true; }

std::string OcohostProgram() { return ExecutableDir() + "/ocohost"; }

bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                WorkerTalk& talk, std::vector<int>* pExitCodes, std::string* pError) {
  std::vector<Worker> workers(args.size());
  bool bStarted = true;
  for (size_t i = 0; i < args.size() && bStarted; ++i) {
    bStarted = Start(strProgram, args[i], &workers[i], pError);
  }
  if (!bStarted) StopAll(workers);
  Finish(workers, talk, pExitCodes);
  return bStarted;
}

bool ForkWorkers(size_t nWorkers, const std::function<int(WorkerEnd&)>& workerMain,
                 WorkerTalk& talk, std::vector<int>* pExitCodes, std::string* pError) {
  std::vector<Worker> workers(nWorkers);
  bool bStarted = true;
  for (size_t i = 0; i < nWorkers && bStarted; ++i) {
    bStarted = Fork(workers, i, workerMain, pError);
  }
  if (!bStarted) StopAll(workers);
  Finish(workers, talk, pExitCodes);
  return bStarted;
}

}  // namespace ocohost
