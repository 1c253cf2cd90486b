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

bool FolderLock::Lock(const std::string& strDir, std::string* pError) {
  // flock belongs to the open file, so locking the same folder again without this release would
  // collide with the object's own lock.
  Unlock();
  const std::string strPath = strDir + "/lock";
  const int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *pError = strPath + ": " + strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool bHeld = errno == EWOULDBLOCK;
    *pError = bHeld ? strDir + " is in use by another ocohost: one host per folder"
                    : strPath + ": " + strerror(errno);
    close(fd);
    return false;
  }
  m_handle = fd;
  return true;
}

void FolderLock::Unlock() {
  if (m_handle < 0) return;
  // Closing the descriptor drops the lock. The file itself stays, so later holders lock the same
  // inode.
  close(static_cast<int>(m_handle));
  m_handle = -1;
}

}  // namespace ocohost
