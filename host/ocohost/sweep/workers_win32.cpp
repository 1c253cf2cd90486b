// Worker processes on Windows: each a CreateProcessW of ocohost.exe with its stdout on an
// anonymous pipe. Such pipes cannot be waited on together, so each has a reader thread that hands
// the caller's thread one chunk at a time and reads on only once it is taken: a worker that
// canRead refuses fills its pipe and waits, as on POSIX.
#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "host/ocohost/os/os.h"
#include "host/ocohost/os/paths.h"
#include "host/ocohost/sweep/workers.h"

namespace ocohost {

namespace {

struct Worker {
  HANDLE hProcess = nullptr;
  HANDLE hRead = nullptr;
  std::thread reader;
  // Under the shared mutex: a chunk read and not yet taken, and the pipe's end once seen.
  std::string strChunk;
  bool bChunk = false;
  bool bEnded = false;
  // The caller's thread's own.
  std::string strPending;
  bool bOpen = false;
};

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
};

void ReadPipe(Worker* pWorker, Shared* pShared) {
  std::unique_ptr<char[]> buf(new char[65536]);
  for (;;) {
    DWORD n = 0;
    const bool bRead = ReadFile(pWorker->hRead, buf.get(), 65536, &n, nullptr) != 0;
    if (bRead && n == 0) continue;
    std::unique_lock<std::mutex> lock(pShared->mutex);
    if (!bRead) {
      pWorker->bEnded = true;
      pShared->changed.notify_all();
      return;
    }
    pWorker->strChunk.assign(buf.get(), n);
    pWorker->bChunk = true;
    pShared->changed.notify_all();
    pShared->changed.wait(lock, [&] { return !pWorker->bChunk; });
  }
}

// An inheritable copy of one of this process's standard handles, or null when it has none.
HANDLE InheritableStd(DWORD nStdHandle) {
  HANDLE h = GetStdHandle(nStdHandle);
  HANDLE hCopy = nullptr;
  if (h == nullptr || h == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &hCopy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return hCopy;
}

std::string LastError() { return "error " + std::to_string(GetLastError()); }

// Starts one worker with its stdout on a new pipe. Processes are started one at a time from this
// thread and each pipe's write end is closed here at once, so no worker inherits another's pipe
// (which would keep that pipe from ever ending).
bool Start(const std::string& strProgram, const std::vector<std::string>& args, Worker* pWorker,
           std::string* pError) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE hWrite = nullptr;
  if (!CreatePipe(&pWorker->hRead, &hWrite, &inherit, 65536)) {
    *pError = "cannot make a pipe: " + LastError();
    return false;
  }
  SetHandleInformation(pWorker->hRead, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = QuoteArgument(Widen(strProgram));
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(Widen(arg));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableStd(STD_INPUT_HANDLE);
  startup.hStdOutput = hWrite;
  startup.hStdError = InheritableStd(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  const bool bStarted = CreateProcessW(Widen(strProgram).c_str(), &commandLine[0], nullptr, nullptr,
                                       TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
  if (!bStarted) *pError = "cannot start " + strProgram + ": " + LastError();
  for (HANDLE h : {startup.hStdInput, startup.hStdError, hWrite}) {
    if (h != nullptr) CloseHandle(h);
  }
  if (!bStarted) {
    CloseHandle(pWorker->hRead);
    pWorker->hRead = nullptr;
    return false;
  }
  CloseHandle(process.hThread);
  pWorker->hProcess = process.hProcess;
  pWorker->bOpen = true;
  return true;
}

// Hands a taken chunk's whole lines to onLine; at the pipe's end, what is left too.
void TakeLines(size_t nIndex, Worker& worker, const std::string& strChunk, bool bEnd,
               const std::function<void(size_t, const std::string&)>& onLine) {
  worker.strPending += strChunk;
  size_t nStart = 0;
  for (size_t nEol; (nEol = worker.strPending.find('\n', nStart)) != std::string::npos;
       nStart = nEol + 1) {
    onLine(nIndex, worker.strPending.substr(nStart, nEol - nStart));
  }
  worker.strPending.erase(0, nStart);
  if (bEnd && !worker.strPending.empty()) onLine(nIndex, worker.strPending);
}

}  // namespace

bool WorkersAvailable() { return true; }

std::string OcohostProgram() { return ExecutableDir() + "\\ocohost.exe"; }

bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                const std::function<void(size_t, const std::string&)>& onLine,
                const std::function<bool(size_t)>& canRead, std::vector<int>* pExitCodes,
                std::string* pError) {
  std::vector<Worker> workers(args.size());
  bool bStarted = true;
  for (size_t i = 0; i < args.size() && bStarted; ++i) {
    bStarted = Start(strProgram, args[i], &workers[i], pError);
  }
  if (!bStarted) {
    for (Worker& worker : workers) {
      if (worker.hProcess != nullptr) TerminateProcess(worker.hProcess, 1);
    }
  }
  Shared shared;
  size_t nOpen = 0;
  for (Worker& worker : workers) {
    if (!worker.bOpen) continue;
    worker.reader = std::thread(ReadPipe, &worker, &shared);
    ++nOpen;
  }
  size_t nNext = 0;  // where the search for a worker to read starts: each in turn
  std::unique_lock<std::mutex> lock(shared.mutex);
  while (nOpen > 0) {
    size_t nPick = workers.size();
    bool bAnyAllowed = false;
    for (int nPass = 0; nPass < 2 && nPick == workers.size(); ++nPass) {
      // First the workers canRead allows; when it refuses every open one, any.
      if (nPass == 1 && bAnyAllowed) break;
      for (size_t k = 0; k < workers.size() && nPick == workers.size(); ++k) {
        const size_t i = (nNext + k) % workers.size();
        if (!workers[i].bOpen) continue;
        const bool bAllowed = nPass == 1 || canRead(i);
        bAnyAllowed |= bAllowed;
        if (bAllowed && (workers[i].bChunk || workers[i].bEnded)) nPick = i;
      }
    }
    if (nPick == workers.size()) {
      shared.changed.wait(lock);
      continue;
    }
    Worker& worker = workers[nPick];
    nNext = nPick + 1;
    const bool bEnd = !worker.bChunk;
    std::string strChunk;
    strChunk.swap(worker.strChunk);
    worker.bChunk = false;
    shared.changed.notify_all();
    lock.unlock();
    TakeLines(nPick, worker, strChunk, bEnd, onLine);
    lock.lock();
    if (bEnd) {
      worker.bOpen = false;
      --nOpen;
    }
  }
  lock.unlock();
  pExitCodes->assign(workers.size(), -1);
  for (size_t i = 0; i < workers.size(); ++i) {
    Worker& worker = workers[i];
    if (worker.reader.joinable()) worker.reader.join();
    if (worker.hRead != nullptr) CloseHandle(worker.hRead);
    if (worker.hProcess == nullptr) continue;
    WaitForSingleObject(worker.hProcess, INFINITE);
    DWORD nCode = 0;
    if (GetExitCodeProcess(worker.hProcess, &nCode)) (*pExitCodes)[i] = static_cast<int>(nCode);
    CloseHandle(worker.hProcess);
  }
  return bStarted;
}

}  // namespace ocohost
