// No worker processes on win32 yet: a sweep runs its work in the one process.
#include "host/ocohost/os/os.h"
#include "host/ocohost/sweep/workers.h"

namespace ocohost {

bool WorkersAvailable() { return false; }

std::string OcohostProgram() { return ExecutableDir() + "\\ocohost.exe"; }

bool RunWorkers(const std::string&, const std::vector<std::vector<std::string>>&,
                const std::function<void(size_t, const std::string&)>&,
                const std::function<bool(size_t)>&, std::vector<int>*, std::string* pError) {
  *pError = "worker processes are not available on this system";
  return false;
}

}  // namespace ocohost
