/*
 * Keeps the executed identities and their moments in memory, rebuilt by Open from the records
 * already on disk. New executions reach the file first and the map only after the sync, so a
 * failed write leaves the map as it was.
 */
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
  // ExecuteAll is also true when it had nothing to write, so the check above is what tells 0 from
  // 1.
  return ExecuteAll({Execution{order, tNow}}, pError) ? 1 : -1;
}

bool ExecutionLog::ExecuteAll(const std::vector<Execution>& orders, std::string* pError) {
  std::string strRecords;
  std::map<std::string, __time64_t> added;
  for (const Execution& execution : orders) {
    const std::string strKey = execution.order.Key();
    // The emplace drops a key repeated within orders, which m_done cannot know yet; the first
    // one's moment stands.
    if (m_done.count(strKey) != 0 || !added.emplace(strKey, execution.tExecuted).second) continue;
    strRecords += EncodeRecord(EncodeExecution(execution));
  }
  if (strRecords.empty()) return true;
  if (!AppendSynced(m_strPath, strRecords, pError)) return false;
  for (const auto& [strKey, t] : added) {
    m_done[strKey] = t;
    m_tLatest = std::max(m_tLatest, t);
  }
  return true;
}

}  // namespace ocohost
