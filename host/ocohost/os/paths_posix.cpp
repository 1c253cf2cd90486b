// POSIX paths: bytes, passed as they are.
#include "host/ocohost/os/paths.h"

namespace ocohost {

std::filesystem::path FsPath(const std::string& strUtf8) { return std::filesystem::path(strUtf8); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

FILE* OpenFile(const std::string& strUtf8, const char* pszMode) {
  return fopen(strUtf8.c_str(), pszMode);
}

}  // namespace ocohost
