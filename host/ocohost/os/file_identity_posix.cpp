// Native file identities (stat) and folder locks (flock).
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/ocohost/os/file_identity.h"

namespace ocohost {

bool IdentifyFile(const std::string& strPath, FileIdentity* pIdentity) {
  struct stat st;
  // stat follows symbolic links, so a link has the identity of its target. On failure *pIdentity
  // is left as it was.
  if (stat(strPath.c_str(), &st) != 0) return false;
  pIdentity->nDevice = static_cast<uint64_t>(st.st_dev);
  pIdentity->nFile = static_cast<uint64_t>(st.st_ino);
  return true;
}

namespace {

// fd, open, locked for good; false with *pError (and fd closed) when another holds it.
bool LockOpen(int fd, const std::string& strDir, const std::string& strPath, std::string* pError) {
  if (fd < 0) {
    *pError = strPath + ": " + strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool bHeld = errno == EWOULDBLOCK;
    *pError = bHeld ? strDir + " is in use by another ocohost: one host per folder"
                    : strPath + ": " + strerror(errno);
    close(fd);
    return false;
  }
  return true;
}

}  // namespace

bool FolderLock::Lock(const std::string& strDir, std::string* pError) {
  Unlock();
  // The folder's own lock is the one a removed or replaced lock file cannot undo; the file's
  // is kept for hosts that know only it. Where a folder cannot be locked (NFS emulates flock
  // with write locks) the file's lock and the check before each write are what is left.
  int fdFolder = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdFolder >= 0 && flock(fdFolder, LOCK_EX | LOCK_NB) != 0) {
    const bool bHeld = errno == EWOULDBLOCK;
    close(fdFolder);
    fdFolder = -1;
    if (bHeld) {
      *pError = strDir + " is in use by another ocohost: one host per folder";
      return false;
    }
  }
  const std::string strPath = strDir + "/lock";
  const int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (!LockOpen(fd, strDir, strPath, pError)) {
    if (fdFolder >= 0) close(fdFolder);
    return false;
  }
  m_folder = fdFolder;
  m_handle = fd;
  m_strPath = strPath;
  return true;
}

void FolderLock::Unlock() {
  if (m_handle < 0) return;
  close(static_cast<int>(m_handle));
  if (m_folder >= 0) close(static_cast<int>(m_folder));
  m_handle = m_folder = -1;
}

bool FolderLock::StillHeld(std::string* pError) const {
  struct stat held, named;
  if (m_handle < 0 || fstat(static_cast<int>(m_handle), &held) != 0 ||
      stat(m_strPath.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    *pError = m_strPath + ": removed or replaced while this host held the folder";
    return false;
  }
  return true;
}

}  // namespace ocohost
