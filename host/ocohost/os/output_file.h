// The files ocohost writes its results to (--json, --svg, --orders-csv, a sweep's --out): never
// an input, never one another, and written whole or not at all.
#ifndef HOST_OCOHOST_OS_OUTPUT_FILE_H_
#define HOST_OCOHOST_OS_OUTPUT_FILE_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ocohost {

struct OutputFile {
  std::string strPath;
  std::function<void(std::ostream&)> write;
};

// Writes each file to a temporary beside it, then renames them over their paths; when one
// cannot be written none of them is, and the files already there stay as they were. False, with
// "ocohost: cannot write PATH" on err, then.
bool WriteOutputFiles(const std::vector<OutputFile>& files, std::ostream& err);
// WriteOutputFiles of one file.
bool WriteOutputFile(const std::string& strPath, std::ostream& err,
                     const std::function<void(std::ostream&)>& write);

// A path and what it is to the user ("--json", "the session file").
struct NamedPath {
  std::string strWhat;
  std::string strPath;
};

// Before a long run: every non-empty output can be written, names no input and no other output
// (by the file system's identity of the files, so links and letter case count as it says), so
// that a mistyped folder is named before the work rather than after it. Leaves no file behind
// that was not there, and an existing file's contents as they were. False, with one line on err
// naming the first output that fails, when any does. An empty path or "-" is not a file.
bool OutputsWritable(const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs,
                     std::ostream& err);
// The same for outputs alone, each named "the output".
bool OutputsWritable(const std::vector<std::string>& paths, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_OUTPUT_FILE_H_
