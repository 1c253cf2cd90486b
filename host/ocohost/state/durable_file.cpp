#include "host/ocohost/state/durable_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "host/ocohost/os/paths.h"

namespace ocohost {

namespace {

#ifdef _WIN32
int OpenFd(const std::string& strPath, int nFlags) {
  // _O_BINARY stops newlines from being expanded, so file sizes equal the bytes passed in. The
  // permission bits matter only when the call creates the file.
  return _wopen(Widen(strPath).c_str(), nFlags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int SyncFd(int fd) { return _commit(fd); }
int CloseFd(int fd) { return _close(fd); }
long WriteFd(int fd, const char* p, size_t n) { return _write(fd, p, static_cast<unsigned>(n)); }
bool FdSize(int fd, uint64_t* pnSize) {
  struct _stati64 st;
  if (_fstati64(fd, &st) != 0) return false;
  *pnSize = static_cast<uint64_t>(st.st_size);
  return true;
}
int TruncateFd(int fd, uint64_t nSize) {
  // _chsize_s returns an error code, mapped here to the 0 or -1 that ftruncate gives.
  return _chsize_s(fd, static_cast<__int64>(nSize)) == 0 ? 0 : -1;
}
// Has no create flag, so appending to a file that does not exist fails.
const int kAppend = _O_WRONLY | _O_APPEND;
const int kCreate = _O_WRONLY | _O_CREAT | _O_TRUNC;
const int kWrite = _O_WRONLY;
#else
int OpenFd(const std::string& strPath, int nFlags) { return open(strPath.c_str(), nFlags, 0644); }
int SyncFd(int fd) { return fsync(fd); }
int CloseFd(int fd) { return close(fd); }
long WriteFd(int fd, const char* p, size_t n) { return static_cast<long>(write(fd, p, n)); }
bool FdSize(int fd, uint64_t* pnSize) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  *pnSize = static_cast<uint64_t>(st.st_size);
  return true;
}
int TruncateFd(int fd, uint64_t nSize) { return ftruncate(fd, static_cast<off_t>(nSize)); }
const int kAppend = O_WRONLY | O_APPEND;
const int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
const int kWrite = O_WRONLY;
#endif

// Reads errno, so it must run before another call can change it.
std::string Why(const std::string& strPath) { return strPath + ": " + strerror(errno); }

std::string BaseName(const std::string& strPath) {
  const size_t n = strPath.find_last_of("/\\");
  return n == std::string::npos ? strPath : strPath.substr(n + 1);
}

// Ends at once, with no destructors, exit handlers or stdio flush, as a real kill would. 137 is
// what a shell reports after SIGKILL (128 + 9).
[[noreturn]] void EndProcess() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 137);
#else
  raise(SIGKILL);
#endif
  abort();
}

// "state/task" gives "state", "/task" gives "/" and a bare "task" gives ".".
std::string FolderOf(const std::string& strPath) {
  const size_t n = strPath.find_last_of("/\\");
  return n == std::string::npos ? "." : n == 0 ? "/" : strPath.substr(0, n);
}

// A rename, or a folder made, whose folder has not been synced since: a power cut may undo it.
struct Unsynced {
  std::string strFolder;  // the folder whose sync makes it durable
  std::string strPath;
  bool bFolderMade = false;
  bool bExisted = false;    // a rename: whether strPath was there before it
  std::string strOldBytes;  // and what it held
};

// A write may take fewer bytes than asked: if 6 of 10 are taken, the loop goes on with the last 4.
// Empty content succeeds without a write.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const long nWritten = WriteFd(fd, p, n);
    if (nWritten <= 0) return false;
    p += nWritten;
    n -= static_cast<size_t>(nWritten);
  }
  return true;
}

struct Faults {
  FaultPlan plan;
  long nPassed = 0;
  FILE* pList = nullptr;
  // The files appended to by this process: the size each had at its last sync, which is all a
  // power cut is sure to leave of it.
  std::map<std::string, uint64_t> synced;
  std::vector<Unsynced> unsynced;
  std::string strStopped;  // the first failed write's error: nothing is written after it
  std::map<const void*, std::function<bool(std::string*)>> guards;
};

Faults& TheFaults() {
  static Faults s_faults = [] {
    Faults faults;
    const char* pszAt = getenv("OCOHOST_FAULT_AT");
    const char* pszKind = getenv("OCOHOST_FAULT");
    if (pszAt != nullptr &&
        FaultKindFromText(pszKind != nullptr ? pszKind : "eio", &faults.plan.kind)) {
      faults.plan.nAt = atol(pszAt);
    }
    const char* pszSeed = getenv("OCOHOST_FAULT_SEED");
    faults.plan.nSeed = pszSeed != nullptr ? strtoul(pszSeed, nullptr, 10) : 0;
    const char* pszList = getenv("OCOHOST_FAULT_LIST");
    if (pszList != nullptr) faults.pList = fopen(pszList, "wb");
    return faults;
  }();
  return s_faults;
}

// Whether renames keep what they replace, for a power cut to undo them.
bool ModelsLostRenames() {
  const FaultKind kind = TheFaults().plan.kind;
  return kind == FaultKind::STOP || kind == FaultKind::CUT;
}

void PutBack(const Unsynced& undo) {
  std::error_code error;
  if (undo.bFolderMade || !undo.bExisted) {
    std::filesystem::remove_all(FsPath(undo.strPath), error);
    return;
  }
  const int fd = OpenFd(undo.strPath, kCreate);
  if (fd < 0) return;
  WriteAll(fd, undo.strOldBytes.data(), undo.strOldBytes.size());
  CloseFd(fd);
}

// The power cut as a disk may take it: each appended file keeps what it held at its last sync
// and, past it, what the kind says (STOP nothing, TEAR what it was given, CUT a seeded number of
// bytes); each rename or folder made whose folder was not synced since is undone (STOP), or is
// undone or not by the seed (CUT). Then the end.
[[noreturn]] void PowerCut() {
  Faults& faults = TheFaults();
  std::mt19937_64 random(faults.plan.nSeed * 1000003u +
                         static_cast<unsigned long>(faults.plan.nAt));
  const bool bCut = faults.plan.kind == FaultKind::CUT;
  for (const auto& file : faults.synced) {
    const int fd = OpenFd(file.first, kWrite);
    if (fd < 0) continue;
    uint64_t nSize = file.second;
    uint64_t nNow = 0;
    if (bCut && FdSize(fd, &nNow) && nNow > nSize) nSize += random() % (nNow - nSize + 1);
    TruncateFd(fd, nSize);
    CloseFd(fd);
  }
  if (ModelsLostRenames()) {
    for (auto undo = faults.unsynced.rbegin(); undo != faults.unsynced.rend(); ++undo) {
      if (!bCut || random() % 2 == 0) PutBack(*undo);
    }
  }
  EndProcess();
}

// The fault planned for this operation, or NONE.
FaultKind Operation(const char* pszWhat, const std::string& strPath) {
  Faults& faults = TheFaults();
  ++faults.nPassed;
  if (faults.pList != nullptr) {
    fprintf(faults.pList, "%ld %s %s\n", faults.nPassed, pszWhat, BaseName(strPath).c_str());
    fflush(faults.pList);
  }
  if (faults.nPassed != faults.plan.nAt) return FaultKind::NONE;
  if (faults.plan.kind == FaultKind::STOP || faults.plan.kind == FaultKind::CUT) PowerCut();
  return faults.plan.kind;
}

// One counted write of strBytes to fd; false with errno set.
bool FaultableWrite(int fd, const std::string& strPath, const std::string& strBytes) {
  const FaultKind kind = Operation("write", strPath);
  if (kind == FaultKind::NONE) return WriteAll(fd, strBytes.data(), strBytes.size());
  if (kind == FaultKind::IO || kind == FaultKind::NO_SPACE) {
    errno = kind == FaultKind::IO ? EIO : ENOSPC;
    return false;
  }
  // SHORT and TEAR both leave the first half in the file, 4 bytes of 9.
  WriteAll(fd, strBytes.data(), strBytes.size() / 2);
  if (kind == FaultKind::TEAR) {
    uint64_t nSize = 0;
    auto found = TheFaults().synced.find(strPath);
    // Counts the torn half as having reached the disk; otherwise PowerCut would cut it off again
    // and leave no tear to recover from.
    if (found != TheFaults().synced.end() && FdSize(fd, &nSize)) found->second = nSize;
    PowerCut();
  }
  errno = ENOSPC;
  return false;
}

// One counted sync of fd; false with errno set.
bool FaultableSync(int fd, const std::string& strPath) {
  const FaultKind kind = Operation("sync", strPath);
  if (kind == FaultKind::TEAR) {
    auto found = TheFaults().synced.find(strPath);
    uint64_t nSize = 0;
    if (found != TheFaults().synced.end() && FdSize(fd, &nSize) && nSize > found->second) {
      // Keeps half of what was not yet synced: with 100 bytes synced and 161 in the file, the
      // power cut leaves 130.
      found->second += (nSize - found->second) / 2;
    }
    PowerCut();
  }
  if (kind != FaultKind::NONE) {
    errno = kind == FaultKind::NO_SPACE ? ENOSPC : EIO;
    return false;
  }
  return SyncFd(fd) == 0;
}

bool Rename(const std::string& strFrom, const std::string& strTo) {
  const FaultKind kind = Operation("rename", strTo);
  if (kind == FaultKind::TEAR) PowerCut();
  if (kind != FaultKind::NONE) {
    errno = kind == FaultKind::NO_SPACE ? ENOSPC : EIO;
    return false;
  }
  Unsynced undo{FolderOf(strTo), strTo, false, false, std::string()};
  if (ModelsLostRenames()) {
    bool bMissing = false;
    undo.bExisted = ReadWholeFile(strTo, &undo.strOldBytes, &bMissing);
  }
#ifdef _WIN32
  if (MoveFileExW(Widen(strFrom).c_str(), Widen(strTo).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    errno = EACCES;
    return false;
  }
#else
  if (rename(strFrom.c_str(), strTo.c_str()) != 0) return false;
#endif
  TheFaults().unsynced.push_back(std::move(undo));
  return true;
}

// Whether writing may go on; false with *pError (the first failure's) when it may not.
bool MayWrite(std::string* pError) {
  Faults& faults = TheFaults();
  for (const auto& guard : faults.guards) {
    if (!faults.strStopped.empty()) break;
    std::string strWhy;
    if (!guard.second(&strWhy)) faults.strStopped = strWhy;
  }
  if (faults.strStopped.empty()) return true;
  *pError = faults.strStopped;
  return false;
}

// A write failed with *pError: the last one of the run.
bool Stop(const std::string* pError) {
  if (TheFaults().strStopped.empty()) TheFaults().strStopped = *pError;
  return false;
}

}  // namespace

bool FaultKindFromText(const std::string& strText, FaultKind* pKind) {
  static const std::pair<const char*, FaultKind> kKinds[] = {
      {"short", FaultKind::SHORT}, {"enospc", FaultKind::NO_SPACE}, {"eio", FaultKind::IO},
      {"tear", FaultKind::TEAR},   {"stop", FaultKind::STOP},       {"cut", FaultKind::CUT}};
  for (const auto& kind : kKinds) {
    if (strText == kind.first) {
      *pKind = kind.second;
      return true;
    }
  }
  return false;
}

long DurableOperations() { return TheFaults().nPassed; }

void SetFaultPlan(const FaultPlan& plan) {
  TheFaults().plan = plan;
  TheFaults().nPassed = 0;
  TheFaults().strStopped.clear();
}

bool WritesStopped() { return !TheFaults().strStopped.empty(); }

void GuardWrites(const void* pOwner, std::function<bool(std::string* pError)> guard) {
  if (guard) {
    TheFaults().guards[pOwner] = std::move(guard);
  } else {
    TheFaults().guards.erase(pOwner);
  }
}

bool ReplaceWholeFile(const std::string& strPath, const std::string& strContent,
                      std::string* pError) {
  if (!MayWrite(pError)) return false;
  const std::string strTemp = strPath + ".tmp";
  const int fd = OpenFd(strTemp, kCreate);
  if (fd < 0) {
    *pError = Why(strTemp);
    return Stop(pError);
  }
  const bool bOk = FaultableWrite(fd, strTemp, strContent) && FaultableSync(fd, strTemp);
  const int nErrno = errno;
  if (CloseFd(fd) != 0 || !bOk) {
    if (!bOk) errno = nErrno;
    *pError = Why(strTemp);
    remove(strTemp.c_str());
    return Stop(pError);
  }
  KillPoint("store written, not renamed");
  if (!Rename(strTemp, strPath)) {
    *pError = Why(strPath);
    remove(strTemp.c_str());
    return Stop(pError);
  }
  return SyncFolder(FolderOf(strPath), pError);
}

// *pbMissing is true only when the open failed with ENOENT, which lets the caller tell an absent
// file from an unreadable one. After a read error *pContent holds what was read so far.
bool ReadWholeFile(const std::string& strPath, std::string* pContent, bool* pbMissing) {
  *pbMissing = false;
  FILE* pFile = OpenFile(strPath, "rb");
  if (pFile == nullptr) {
    *pbMissing = errno == ENOENT;
    return false;
  }
  pContent->clear();
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pFile)) > 0) pContent->append(buffer, n);
  const bool bOk = ferror(pFile) == 0;
  fclose(pFile);
  return bOk;
}

bool AppendSynced(const std::string& strPath, const std::string& strBytes, std::string* pError) {
  if (!MayWrite(pError)) return false;
  const int fd = OpenFd(strPath, kAppend);
  if (fd < 0) {
    *pError = Why(strPath);
    return Stop(pError);
  }
  uint64_t nSize = 0;
  std::map<std::string, uint64_t>& synced = TheFaults().synced;
  // What the file held when this process first opened it has been synced by whoever wrote it.
  if (synced.count(strPath) == 0 && FdSize(fd, &nSize)) synced[strPath] = nSize;
  bool bOk = FaultableWrite(fd, strPath, strBytes) && FaultableSync(fd, strPath);
  if (bOk && FdSize(fd, &nSize)) synced[strPath] = nSize;
  const int nErrno = errno;
  bOk = CloseFd(fd) == 0 && bOk;
  if (!bOk) {
    errno = nErrno != 0 ? nErrno : errno;
    *pError = Why(strPath);
    return Stop(pError);
  }
  return true;
}

bool TruncateSynced(const std::string& strPath, uint64_t nSize, std::string* pError) {
  if (!MayWrite(pError)) return false;
  const int fd = OpenFd(strPath, kWrite);
  if (fd < 0) {
    *pError = Why(strPath);
    return Stop(pError);
  }
  bool bOk = TruncateFd(fd, nSize) == 0 && FaultableSync(fd, strPath);
  if (bOk && TheFaults().synced.count(strPath) != 0) TheFaults().synced[strPath] = nSize;
  const int nErrno = errno;
  bOk = CloseFd(fd) == 0 && bOk;
  if (!bOk) {
    errno = nErrno;
    *pError = Why(strPath);
    return Stop(pError);
  }
  return true;
}

#ifdef _WIN32
// A folder flushed through a handle with backup semantics; a file system that cannot flush a
// folder (FAT, some redirectors) is left to its written-through renames.
bool SyncFolderHandle(const std::string& strDir) {
  HANDLE h = CreateFileW(Widen(strDir).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Only a folder that is not there fails; one that will not open for writing is not offered.
    const DWORD nError = GetLastError();
    errno = ENOENT;
    return nError != ERROR_FILE_NOT_FOUND && nError != ERROR_PATH_NOT_FOUND;
  }
  const bool bOk = FlushFileBuffers(h) != 0;
  const DWORD nError = bOk ? 0 : GetLastError();
  CloseHandle(h);
  errno = EIO;
  return bOk || nError == ERROR_INVALID_FUNCTION || nError == ERROR_ACCESS_DENIED ||
         nError == ERROR_INVALID_PARAMETER;
}
#endif

bool SyncFolder(const std::string& strDir, std::string* pError) {
  if (!MayWrite(pError)) return false;
#ifdef _WIN32
  const FaultKind kind = Operation("sync", strDir);
  if (kind == FaultKind::TEAR) PowerCut();
  bool bOk = kind == FaultKind::NONE && SyncFolderHandle(strDir);
  if (kind != FaultKind::NONE) errno = kind == FaultKind::NO_SPACE ? ENOSPC : EIO;
#else
  const int fd = open(strDir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    *pError = Why(strDir);
    return Stop(pError);
  }
  bool bOk = FaultableSync(fd, strDir);
  const int nErrno = errno;
  close(fd);
  errno = nErrno;
#endif
  if (!bOk) {
    *pError = Why(strDir);
    return Stop(pError);
  }
  std::vector<Unsynced>& unsynced = TheFaults().unsynced;
  unsynced.erase(std::remove_if(unsynced.begin(), unsynced.end(),
                                [&](const Unsynced& u) { return u.strFolder == strDir; }),
                 unsynced.end());
  return true;
}

bool MakeFolders(const std::string& strDir, std::string* pError) {
  namespace fs = std::filesystem;
  std::vector<std::string> missing;
  std::error_code error;
  for (std::string str = strDir; !str.empty() && !fs::exists(FsPath(str), error);) {
    missing.push_back(str);
    const std::string strUp = FolderOf(str);
    if (strUp == str || strUp == ".") break;
    str = strUp;
  }
  if (missing.empty()) return true;
  if (!MayWrite(pError)) return false;
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    fs::create_directory(FsPath(*made), error);
    if (error) {  // nothing was written: a folder that cannot be made is refused, not torn
      *pError = *made + ": " + error.message();
      return false;
    }
    TheFaults().unsynced.push_back(Unsynced{FolderOf(*made), *made, true, false, std::string()});
    if (!SyncFolder(FolderOf(*made), pError)) return false;
  }
  return true;
}

namespace kill_points {

long g_nPassed = 0;
// The number of the next point Watched needs to see, LONG_MAX when there is none.
long g_nWatchFrom = 1;

// With OCOHOST_KILL_AT=5 and no list, a call at point 1 moves g_nWatchFrom to 5, and the call at
// point 5 ends the process. With a list every point is wanted, so it moves on by one each time.
void Watched(const char* pszLabel) {
  static const long s_nKillAt = [] {
    const char* psz = getenv("OCOHOST_KILL_AT");
    return psz != nullptr ? atol(psz) : 0L;
  }();
  static FILE* s_pList = [] {
    const char* psz = getenv("OCOHOST_KILL_LIST");
    return psz != nullptr ? fopen(psz, "wb") : nullptr;
  }();
  if (s_pList != nullptr) {
    fprintf(s_pList, "%ld %s\n", g_nPassed, pszLabel);
    // Flushed line by line, because EndProcess would lose whatever is still buffered.
    fflush(s_pList);
    g_nWatchFrom = g_nPassed + 1;
  } else {
    g_nWatchFrom = s_nKillAt > g_nPassed ? s_nKillAt : LONG_MAX;
  }
  if (g_nPassed == s_nKillAt) EndProcess();
}

}  // namespace kill_points

}  // namespace ocohost
