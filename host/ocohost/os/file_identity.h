// Which file a path names, as the file system says (two paths, one file: a link, another letter
// case on a file system that folds it), and an exclusive lock on a folder held for a run.
#ifndef HOST_OCOHOST_OS_FILE_IDENTITY_H_
#define HOST_OCOHOST_OS_FILE_IDENTITY_H_

#include <stdint.h>

#include <string>

namespace ocohost {

// The device and inode (on Windows the volume serial number and the file index).
struct FileIdentity {
  uint64_t nDevice = 0;
  uint64_t nFile = 0;
  bool operator==(const FileIdentity& other) const {
    return nDevice == other.nDevice && nFile == other.nFile;
  }
};

// The identity of an existing file or folder; false when there is none to be had.
bool IdentifyFile(const std::string& strPath, FileIdentity* pIdentity);

// An exclusive lock on a folder (a file "lock" in it, flock / LockFileEx), held until Unlock or
// the end of the object; the operating system drops it when the process dies, so a killed
// holder never blocks the next one. Removing or replacing the lock file does not let another in:
// on POSIX the folder itself is locked too, on Windows the file cannot be deleted while held.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Unlock(); }

  // False at once, with *pError naming the folder, when another holds it.
  // Any lock held before is let go first. False also, with *pError, when the lock file cannot
  // be opened.
  bool Lock(const std::string& strDir, std::string* pError);
  // Lets the lock go; a no-op when none is held. The lock file stays.
  void Unlock();
  // Whether the lock file is still the one locked; false, with *pError saying that it was
  // removed or replaced, when it is not (the holder is to stop writing at once).
  bool StillHeld(std::string* pError) const;

 private:
  intptr_t m_handle = -1;
  intptr_t m_folder = -1;  // POSIX: the folder, locked too
  std::string m_strPath;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_FILE_IDENTITY_H_
