#include "host/ocohost/os/output_file.h"

#include <filesystem>
#include <fstream>

namespace ocohost {

bool WriteOutputFile(const std::string& strPath, std::ostream& err,
                     const std::function<void(std::ostream&)>& write) {
  std::ofstream file(strPath, std::ios::binary);
  if (file) write(file);
  if (!file) {
    err << "ocohost: cannot write " << strPath << "\n";
    return false;
  }
  return true;
}

bool OutputsWritable(const std::vector<std::string>& paths, std::ostream& err) {
  for (const std::string& strPath : paths) {
    if (strPath.empty() || strPath == "-") continue;
    std::error_code error;
    const bool bExisted = std::filesystem::exists(strPath, error);
    // Appending opens the file as writing will, without touching what an existing one holds.
    const bool bOpened = std::ofstream(strPath, std::ios::binary | std::ios::app).good();
    if (!bOpened || std::filesystem::is_directory(strPath, error)) {
      err << "ocohost: cannot write " << strPath << "\n";
      return false;
    }
    if (!bExisted) std::filesystem::remove(strPath, error);
  }
  return true;
}

}  // namespace ocohost
