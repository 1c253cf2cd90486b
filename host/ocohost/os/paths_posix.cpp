// POSIX paths: bytes, passed as they are.
#include "host/ocohost/os/paths.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ocohost {

// Path text passes through unconverted, so the conversions and OpenFile are plain forwards.
// KindOfFile tells a reader what it faces and ReadAvailable hands over the bytes, while the
// environment functions treat an unset variable as empty text.
std::filesystem::path FsPath(const std::string& strUtf8) { return std::filesystem::path(strUtf8); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

FILE* OpenFile(const std::string& strUtf8, const char* pszMode) {
  return fopen(strUtf8.c_str(), pszMode);
}

FileKind KindOfFile(const std::string& strUtf8) {
  struct stat st;
  // stat follows links, so the kind is the target's; any failure, a folder that may not be
  // searched included, counts as MISSING.
  if (stat(strUtf8.c_str(), &st) != 0) return FileKind::MISSING;
  if (S_ISREG(st.st_mode)) return FileKind::REGULAR;
  if (S_ISDIR(st.st_mode)) return FileKind::DIRECTORY;
  if (S_ISFIFO(st.st_mode)) return FileKind::PIPE;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return FileKind::DEVICE;
  return FileKind::OTHER;
}

void StdinAsBytes() {}

long ReadAvailable(FILE* pFile, char* p, size_t n) {
  while (true) {
    const ssize_t nRead = read(fileno(pFile), p, n);
    // A signal that interrupts the wait before any byte came is no error, so the read starts
    // again.
    if (nRead >= 0 || errno != EINTR) return static_cast<long>(nRead);
  }
}

std::string EnvironmentText(const std::string& strName) {
  const char* psz = getenv(strName.c_str());
  return psz == nullptr ? std::string() : std::string(psz);
}

std::string UserStateDir() {
  const char* pszState = getenv("XDG_STATE_HOME");
  // The base directory rule: a relative value is to be ignored.
  if (pszState != nullptr && pszState[0] == '/') return pszState;
  const char* pszHome = getenv("HOME");
  if (pszHome == nullptr || pszHome[0] == 0) return std::string();
  return std::string(pszHome) + "/.local/state";
}

}  // namespace ocohost
