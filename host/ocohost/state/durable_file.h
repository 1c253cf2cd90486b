// Files that survive the host being killed or the power cut at any moment: a whole file replaced
// atomically (a temporary beside it, written, synced, renamed over it with the rename synced
// too) and bytes appended and synced before the call returns.
//
// Every write, sync and rename here is one durable operation, counted, so that a test can have
// the N-th fail or stop the process (OCOHOST_FAULT_AT=N, OCOHOST_FAULT=KIND; OCOHOST_FAULT_LIST=
// FILE writes "N operation file" per operation). A stop is a power cut: each file this process
// appended to loses what it held past its last sync. And the kill points: places where a test may
// have the process end by SIGKILL (OCOHOST_KILL_AT=N, OCOHOST_KILL_LIST=FILE: "N label" each).
#ifndef HOST_OCOHOST_STATE_DURABLE_FILE_H_
#define HOST_OCOHOST_STATE_DURABLE_FILE_H_

#include <stdint.h>

#include <functional>
#include <string>

namespace ocohost {

// Replaces strPath by strContent, or leaves it as it was: false with *pError then.
bool ReplaceWholeFile(const std::string& strPath, const std::string& strContent,
                      std::string* pError);
// The whole file; false when it cannot be read (*pbMissing when it is not there).
bool ReadWholeFile(const std::string& strPath, std::string* pContent, bool* pbMissing);
// Appends strBytes to strPath and syncs it to the disk. After a failure the file may end in a
// part of strBytes.
bool AppendSynced(const std::string& strPath, const std::string& strBytes, std::string* pError);
// Cuts strPath to nSize bytes, synced.
bool TruncateSynced(const std::string& strPath, uint64_t nSize, std::string* pError);
// Syncs a folder's entries (a file made or renamed in it). On Windows the folder is opened with
// backup semantics and flushed, where the file system allows it (renames here are written
// through in any case).
bool SyncFolder(const std::string& strDir, std::string* pError);
// Makes strDir and its missing parents, each synced in the folder that holds it, so that a power
// cut cannot take a made folder away with the files synced in it. True when it is there already.
bool MakeFolders(const std::string& strDir, std::string* pError);

// One failed write ends all writing in the run: every function above that writes is false from
// then on with the first failure's *pError, touching nothing, so that no record is appended after
// a torn one (the torn-tail rule alone brings the folder back). SetFaultPlan starts afresh.
bool WritesStopped();
// Every write from now on first asks guard whether this process may still write (the folder's
// lock is still the one it took); a "no", false with the reason, fails that write and ends all
// writing as above. One guard per owner; an empty one takes the owner's away.
void GuardWrites(const void* pOwner, std::function<bool(std::string* pError)> guard);

enum class FaultKind {
  NONE,
  SHORT,     // half the bytes written, then "no space left"
  NO_SPACE,  // nothing written, ENOSPC
  IO,        // nothing written, EIO
  TEAR,      // power cut in the middle: half of what was not yet synced reaches the disk
  STOP,      // power cut before the operation: nothing unsynced survives
  CUT,       // power cut before the operation: what was not synced is kept, lost or cut at a
             // byte as OCOHOST_FAULT_SEED draws it
};
struct FaultPlan {
  long nAt = 0;  // the durable operation (from 1) that fails; 0: none
  FaultKind kind = FaultKind::NONE;
  unsigned long nSeed = 0;  // CUT's draws
};
// For tests in this process; replaces what the environment asked for and restarts the count.
void SetFaultPlan(const FaultPlan& plan);
// The durable operations since the start or the last SetFaultPlan.
long DurableOperations();
// "short", "enospc", "eio", "tear", "stop" or "cut"; false for another text.
bool FaultKindFromText(const std::string& strText, FaultKind* pKind);

// A replay passes several kill points a tick: the count stays inline, and only a pass that a
// test watches (the first, which reads the environment, then every one with a list, or the one
// to kill at) goes out of line.
namespace kill_points {
extern long g_nPassed;
extern long g_nWatchFrom;
void Watched(const char* pszLabel);
}  // namespace kill_points

inline void KillPoint(const char* pszLabel) {
  if (++kill_points::g_nPassed >= kill_points::g_nWatchFrom) kill_points::Watched(pszLabel);
}

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_DURABLE_FILE_H_
