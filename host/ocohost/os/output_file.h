// The files ocohost writes its results to (--json, --svg, --orders-csv, a sweep's --out).
#ifndef HOST_OCOHOST_OS_OUTPUT_FILE_H_
#define HOST_OCOHOST_OS_OUTPUT_FILE_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ocohost {

// Writes strPath with write; on failure says "ocohost: cannot write PATH" on err.
bool WriteOutputFile(const std::string& strPath, std::ostream& err,
                     const std::function<void(std::ostream&)>& write);

// Before a long run: every non-empty path can be written, so that a mistyped folder is named
// before the work rather than after it. Leaves no file behind that was not there.
bool OutputsWritable(const std::vector<std::string>& paths, std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_OUTPUT_FILE_H_
