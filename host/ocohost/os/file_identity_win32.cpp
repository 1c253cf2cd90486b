// Windows file identities (volume serial number and file index) and folder locks (LockFileEx).
#include <windows.h>

#include "host/ocohost/os/file_identity.h"
#include "host/ocohost/os/paths.h"

namespace ocohost {

bool IdentifyFile(const std::string& strPath, FileIdentity* pIdentity) {
  // Backup semantics: a folder opens too.
  HANDLE h =
      CreateFileW(Widen(strPath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // The open asks for no access rights, only for the handle that the information query needs.
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool bOk = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  // The handle is already closed here, so neither outcome leaks it.
  if (!bOk) return false;
  pIdentity->nDevice = info.dwVolumeSerialNumber;
  // Joins the two 32-bit halves: high 1 and low 2 give 0x100000002.
  pIdentity->nFile = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool FolderLock::Lock(const std::string& strDir, std::string* pError) {
  Unlock();
  const std::string strPath = strDir + "/lock";
  // Without FILE_SHARE_DELETE nobody can delete the file or rename another over it while held.
  HANDLE h = CreateFileW(Widen(strPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *pError = strPath + ": cannot be opened (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  OVERLAPPED overlapped = {};
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped) ==
      0) {
    const DWORD nError = GetLastError();
    *pError = nError == ERROR_LOCK_VIOLATION || nError == ERROR_IO_PENDING
                  ? strDir + " is in use by another ocohost: one host per folder"
                  : strPath + ": cannot be locked (error " + std::to_string(nError) + ")";
    CloseHandle(h);
    return false;
  }
  m_handle = reinterpret_cast<intptr_t>(h);
  m_strPath = strPath;
  return true;
}

void FolderLock::Unlock() {
  if (m_handle == -1) return;
  // Closing the handle releases the lock, and the -1 set next makes a repeated Unlock, such as the
  // destructor's, do nothing.
  CloseHandle(reinterpret_cast<HANDLE>(m_handle));
  m_handle = -1;
}

bool FolderLock::StillHeld(std::string* pError) const {
  BY_HANDLE_FILE_INFORMATION info;
  FileIdentity named;
  if (m_handle == -1 ||
      GetFileInformationByHandle(reinterpret_cast<HANDLE>(m_handle), &info) == 0 ||
      !IdentifyFile(m_strPath, &named) || named.nDevice != info.dwVolumeSerialNumber ||
      named.nFile != ((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow)) {
    *pError = m_strPath + ": removed or replaced while this host held the folder";
    return false;
  }
  return true;
}

}  // namespace ocohost
