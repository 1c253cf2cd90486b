// A streamed result file: a partial file beside the path, renamed over it when complete.
#include "host/ocohost/os/output_stream.h"

#include <filesystem>

#include "host/ocohost/os/paths.h"

namespace ocohost {

// Result contents are gathered in a file beside their destination and renamed over it once
// complete. Open follows links and chooses the file, the caller fills Stream(), and Commit closes
// and renames; after an Open without a successful Commit the destructor removes what was gathered.
// A given stream or a device gets the contents directly, with nothing to rename or remove.
std::string OutputTarget(const std::string& strPath) {
  std::filesystem::path path = FsPath(strPath);
  std::error_code error;
  // Followed by hand: a link to a file not yet made names it too.
  for (int nLinks = 0;
       nLinks < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
       ++nLinks) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the link's own folder: /a/link naming ../b/x gives /a/../b/x.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return Utf8Path(path);
}

bool WrittenInPlace(const std::string& strPath) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(FsPath(strPath), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

OutputStream::OutputStream(const std::string& strPath, std::ostream* pOut) : m_strPath(strPath) {
  if (pOut != nullptr && (strPath.empty() || strPath == "-")) m_pStream = pOut;
}

OutputStream::~OutputStream() {
  if (m_pStream != nullptr || m_bCommitted || m_bInPlace || m_strPartial.empty()) return;
  m_file.close();
  std::error_code error;
  std::filesystem::remove(FsPath(m_strPartial), error);
}

bool OutputStream::Open(std::ostream& err) {
  if (m_pStream != nullptr) return true;
  m_strTarget = OutputTarget(m_strPath);
  m_bInPlace = WrittenInPlace(m_strTarget);
  m_strPartial = m_bInPlace ? m_strTarget : m_strTarget + ".partial";
  // Opening truncates, so what an earlier run left under the .partial name is discarded.
  m_file.open(FsPath(m_strPartial), std::ios::binary | std::ios::out);
  if (!m_file) {
    err << "ocohost: cannot write " << m_strPath << "\n";
    return false;
  }
  return true;
}

bool OutputStream::Commit(std::ostream& err) {
  if (m_pStream != nullptr) {
    m_pStream->flush();
    return true;
  }
  // Closing writes out what is still buffered, and a failure here or in an earlier write shows in
  // fail() below; renaming first could put a short file in place.
  m_file.close();
  std::error_code error;
  if (m_file.fail()) {
    err << "ocohost: cannot write " << m_strPath << "\n";
    return false;
  }
  if (m_bInPlace) {
    m_bCommitted = true;
    return true;
  }
  std::filesystem::rename(FsPath(m_strPartial), FsPath(m_strTarget), error);
  if (error) {
    err << "ocohost: cannot write " << m_strPath << "\n";
    return false;
  }
  m_bCommitted = true;
  return true;
}

}  // namespace ocohost
