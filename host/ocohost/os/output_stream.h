// A result file written as its contents come, for outputs too large to hold whole (a sweep's CSV
// of any number of runs): written beside its path and renamed over it once complete, so that a
// run that fails half-way leaves the path as it was.
#ifndef HOST_OCOHOST_OS_OUTPUT_STREAM_H_
#define HOST_OCOHOST_OS_OUTPUT_STREAM_H_

#include <fstream>
#include <ostream>
#include <string>

namespace ocohost {

class OutputStream {
 public:
  // With pOut, a strPath of "" or "-" sends the contents to *pOut as they come.
  explicit OutputStream(const std::string& strPath, std::ostream* pOut = nullptr);
  // Removes the partial file unless Commit succeeded.
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // False, saying "ocohost: cannot write PATH" on err, when the file cannot be made; always true
  // when the contents go to *pOut.
  bool Open(std::ostream& err);
  // Where the contents are written, after a successful Open.
  std::ostream& Stream() { return m_pStream != nullptr ? *m_pStream : m_file; }
  // Flushes and puts the file at its path; false with the same message when that fails.
  bool Commit(std::ostream& err);

 private:
  std::string m_strPath, m_strPartial;
  std::ostream* m_pStream = nullptr;  // out, when there is no file
  std::ofstream m_file;
  bool m_bCommitted = false;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_OUTPUT_STREAM_H_
