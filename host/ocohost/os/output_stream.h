// A result file written as its contents come, for outputs too large to hold whole (a sweep's CSV
// of any number of runs): written beside its path and renamed over it once complete, so that a
// run that fails half-way leaves the path as it was. A path that is not ours to replace is
// respected: a symlink's target is replaced and the link stays; an existing file that is not a
// regular file (a device, a FIFO) is written into as it is.
#ifndef HOST_OCOHOST_OS_OUTPUT_STREAM_H_
#define HOST_OCOHOST_OS_OUTPUT_STREAM_H_

#include <fstream>
#include <ostream>
#include <string>

namespace ocohost {

// Where writing strPath puts the contents: the file a symlink names (through every link), else
// strPath.
std::string OutputTarget(const std::string& strPath);
// Whether strPath is written into as it is: it exists and is neither a regular file nor a folder.
bool WrittenInPlace(const std::string& strPath);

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
  std::string m_strPath, m_strTarget, m_strPartial;
  bool m_bInPlace = false;
  std::ostream* m_pStream = nullptr;  // out, when there is no file
  std::ofstream m_file;
  bool m_bCommitted = false;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_OUTPUT_STREAM_H_
