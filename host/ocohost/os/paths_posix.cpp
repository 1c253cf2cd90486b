// POSIX paths: bytes, passed as they are.
#include "host/ocohost/os/paths.h"

#include <stdlib.h>

namespace ocohost {

std::filesystem::path FsPath(const std::string& strUtf8) { return std::filesystem::path(strUtf8); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

FILE* OpenFile(const std::string& strUtf8, const char* pszMode) {
  return fopen(strUtf8.c_str(), pszMode);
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
