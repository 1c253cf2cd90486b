// Worker processes on Windows: each a CreateProcessW of ocohost.exe with its stdin and stdout on
// anonymous pipes. Such pipes cannot be waited on together, so each output has a reader thread
// that hands the caller's thread one chunk at a time and reads on only once it is taken.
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
  HANDLE hRead = nullptr;   // what it writes
  HANDLE hWrite = nullptr;  // what it is told, from the caller's thread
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

// A pipe whose one end, hChild, the next worker inherits; no worker inherits another's pipe
// (which would keep that pipe from ever ending), as they are started one at a time from this
// thread and hChild is closed here once it has.
bool MakePipe(bool bChildReads, HANDLE* pChild, HANDLE* pOurs, std::string* pError) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE hRead = nullptr, hWrite = nullptr;
  if (!CreatePipe(&hRead, &hWrite, &inherit, 65536)) {
    *pError = "cannot make a pipe: " + LastError();
    return false;
  }
  *pChild = bChildReads ? hRead : hWrite;
  *pOurs = bChildReads ? hWrite : hRead;
  SetHandleInformation(*pOurs, HANDLE_FLAG_INHERIT, 0);
  return true;
}

bool Start(const std::string& strProgram, const std::vector<std::string>& args, Worker* pWorker,
           std::string* pError) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  if (!MakePipe(true, &startup.hStdInput, &pWorker->hWrite, pError)) return false;
  if (!MakePipe(false, &startup.hStdOutput, &pWorker->hRead, pError)) {
    CloseHandle(startup.hStdInput);
    CloseHandle(pWorker->hWrite);
    pWorker->hWrite = nullptr;
    return false;
  }
  std::wstring commandLine = QuoteArgument(Widen(strProgram));
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(Widen(arg));
  startup.hStdError = InheritableStd(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  const bool bStarted = CreateProcessW(Widen(strProgram).c_str(), &commandLine[0], nullptr, nullptr,
                                       TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
  if (!bStarted) *pError = "cannot start " + strProgram + ": " + LastError();
  for (HANDLE h : {startup.hStdInput, startup.hStdError, startup.hStdOutput}) {
    if (h != nullptr) CloseHandle(h);
  }
  if (!bStarted) {
    for (HANDLE* p : {&pWorker->hRead, &pWorker->hWrite}) {
      CloseHandle(*p);
      *p = nullptr;
    }
    return false;
  }
  CloseHandle(process.hThread);
  pWorker->hProcess = process.hProcess;
  pWorker->bOpen = true;
  return true;
}

void CloseInput(Worker& worker) {
  if (worker.hWrite != nullptr) CloseHandle(worker.hWrite);
  worker.hWrite = nullptr;
}

// Small texts only: a worker that does not read would hold this thread on its full pipe.
void FeedAll(std::vector<Worker>& workers, WorkerTalk& talk) {
  for (size_t i = 0; i < workers.size(); ++i) {
    Worker& worker = workers[i];
    if (worker.hWrite == nullptr) continue;
    std::string strText;
    bool bFed = talk.Feed(i, &strText);
    for (size_t nDone = 0; bFed && nDone < strText.size();) {
      DWORD n = 0;
      bFed = WriteFile(worker.hWrite, strText.data() + nDone,
                       static_cast<DWORD>(strText.size() - nDone), &n, nullptr) != 0;
      nDone += n;
    }
    if (!bFed) CloseInput(worker);
  }
}

// Hands a taken chunk's whole lines to onLine; at the pipe's end, what is left too.
void TakeLines(size_t nIndex, Worker& worker, const std::string& strChunk, bool bEnd,
               WorkerTalk& talk) {
  worker.strPending += strChunk;
  size_t nStart = 0;
  for (size_t nEol; (nEol = worker.strPending.find('\n', nStart)) != std::string::npos;
       nStart = nEol + 1) {
    talk.Line(nIndex, worker.strPending.substr(nStart, nEol - nStart));
  }
  worker.strPending.erase(0, nStart);
  if (!bEnd) return;
  if (!worker.strPending.empty()) talk.Line(nIndex, worker.strPending);
  CloseInput(worker);
  talk.Ended(nIndex);
}

// Takes the workers' chunks in turn until every output has ended, feeding them after each.
void Converse(std::vector<Worker>& workers, Shared& shared, WorkerTalk& talk) {
  size_t nOpen = 0;
  for (Worker& worker : workers) {
    if (!worker.bOpen) continue;
    worker.reader = std::thread(ReadPipe, &worker, &shared);
    ++nOpen;
  }
  FeedAll(workers, talk);
  size_t nNext = 0;  // where the search for a worker to read starts: each in turn
  std::unique_lock<std::mutex> lock(shared.mutex);
  while (nOpen > 0) {
    size_t nPick = workers.size();
    for (size_t k = 0; k < workers.size() && nPick == workers.size(); ++k) {
      const size_t i = (nNext + k) % workers.size();
      if (workers[i].bOpen && (workers[i].bChunk || workers[i].bEnded)) nPick = i;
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
    TakeLines(nPick, worker, strChunk, bEnd, talk);
    FeedAll(workers, talk);
    lock.lock();
    if (bEnd) {
      worker.bOpen = false;
      --nOpen;
    }
  }
}

}  // namespace

bool WorkersAvailable() { return true; }

bool WorkersFork() { return false; }

bool ForkWorkers(size_t, const std::function<int(WorkerEnd&)>&, WorkerTalk&,
                 std::vector<int>* pExitCodes, std::string* pError) {
  pExitCodes->clear();
  *pError = "no worker can be a copy of this process here";
  return false;
}

std::string OcohostProgram() { return ExecutableDir() + "\\ocohost.exe"; }

bool RunWorkers(const std::string& strProgram, const std::vector<std::vector<std::string>>& args,
                WorkerTalk& talk, std::vector<int>* pExitCodes, std::string* pError) {
  std::vector<Worker> workers(args.size());
  bool bStarted = true;
  for (size_t i = 0; i < args.size() && bStarted; ++i) {
    bStarted = Start(strProgram, args[i], &workers[i], pError);
  }
  if (!bStarted) {
    for (Worker& worker : workers) {
      CloseInput(worker);
      if (worker.hProcess != nullptr) TerminateProcess(worker.hProcess, 1);
    }
  }
  Shared shared;
  Converse(workers, shared, talk);
  pExitCodes->assign(workers.size(), -1);
  for (size_t i = 0; i < workers.size(); ++i) {
    Worker& worker = workers[i];
    if (worker.reader.joinable()) worker.reader.join();
    if (worker.hRead != nullptr) CloseHandle(worker.hRead);
    CloseInput(worker);
    if (worker.hProcess == nullptr) continue;
    WaitForSingleObject(worker.hProcess, INFINITE);
    DWORD nCode = 0;
    if (GetExitCodeProcess(worker.hProcess, &nCode)) (*pExitCodes)[i] = static_cast<int>(nCode);
    CloseHandle(worker.hProcess);
  }
  return bStarted;
}

}  // namespace ocohost
