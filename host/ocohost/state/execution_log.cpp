#include "host/ocohost/state/execution_log.h"

#include <algorithm>

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

void ExecutionLog::Open(const std::string& strPath, const std::vector<Execution>& executions) {
  m_strPath = strPath;
  m_done.clear();
  m_tLatest = 0;
  for (const Execution& execution : executions) {
    m_done[execution.order.Key()] = execution.tExecuted;
    m_tLatest = std::max(m_tLatest, execution.tExecuted);
  }
}

int ExecutionLog::Execute(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  if (m_done.count(order.Key()) != 0) return 0;
  if (!AppendSynced(m_strPath, EncodeRecord(EncodeExecution(Execution{order, tNow})), pError)) {
    return -1;
  }
  m_done[order.Key()] = tNow;
  m_tLatest = std::max(m_tLatest, tNow);
  return 1;
}

}  // namespace ocohost
