// Files that survive the host being killed at any moment: a whole file replaced atomically (a
// temporary beside it, written, flushed to the disk, renamed over it) and lines appended and
// flushed to the disk before the call returns. A reader of an appended file drops a last line
// without its newline: the writer died in the middle of it, and nothing acted on it.
//
// And the kill points: places where a test may have the process end by SIGKILL. Every call
// into the plug-in and every step of the durable state passes one; OCOHOST_KILL_AT=N ends the
// process at the N-th, and OCOHOST_KILL_LIST=FILE writes "N label" per point passed.
#ifndef HOST_OCOHOST_STATE_DURABLE_FILE_H_
#define HOST_OCOHOST_STATE_DURABLE_FILE_H_

#include <string>
#include <vector>

namespace ocohost {

// Replaces strPath by strContent, or leaves it as it was: false with *pError then.
bool ReplaceWholeFile(const std::string& strPath, const std::string& strContent,
                      std::string* pError);
// The whole file; false when it cannot be read (*pbMissing when it is not there).
bool ReadWholeFile(const std::string& strPath, std::string* pContent, bool* pbMissing);

// Appends lines (each ending in "\n") to strPath and flushes them to the disk.
bool AppendLines(const std::string& strPath, const std::string& strLines, std::string* pError);
// The complete lines of strPath, without their newlines; none when it is not there.
bool ReadLines(const std::string& strPath, std::vector<std::string>* pLines, std::string* pError);

void KillPoint(const char* pszLabel);

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_DURABLE_FILE_H_
