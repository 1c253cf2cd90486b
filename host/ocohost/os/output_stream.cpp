// A streamed result file: a partial file beside the path, renamed over it when complete.
#include "host/ocohost/os/output_stream.h"

#include <filesystem>

#include "host/ocohost/os/paths.h"

namespace ocohost {

OutputStream::OutputStream(const std::string& strPath, std::ostream* pOut) : m_strPath(strPath) {
  // Without pOut, "" and "-" get no special treatment: "-" is then a file name, written through
  // "-.partial".
  if (pOut != nullptr && (strPath.empty() || strPath == "-")) m_pStream = pOut;
}

// Closed before the removal, since Windows does not delete a file its own stream holds open. The
// error_code form keeps a failed removal from throwing out of the destructor.
OutputStream::~OutputStream() {
  if (m_pStream != nullptr || m_bCommitted || m_strPartial.empty()) return;
  m_file.close();
  std::error_code error;
  std::filesystem::remove(FsPath(m_strPartial), error);
}

bool OutputStream::Open(std::ostream& err) {
  if (m_pStream != nullptr) return true;
  m_strPartial = m_strPath + ".partial";
  m_file.open(FsPath(m_strPartial), std::ios::binary | std::ios::trunc);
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
  // Closing writes out what is still buffered, so fail() is asked only afterwards; it also
  // remembers any earlier failed write. Either failure leaves m_bCommitted false, and the
  // destructor removes the partial file.
  m_file.close();
  std::error_code error;
  if (m_file.fail()) {
    err << "ocohost: cannot write " << m_strPath << "\n";
    return false;
  }
  std::filesystem::rename(FsPath(m_strPartial), FsPath(m_strPath), error);
  if (error) {
    err << "ocohost: cannot write " << m_strPath << "\n";
    return false;
  }
  m_bCommitted = true;
  return true;
}

}  // namespace ocohost
