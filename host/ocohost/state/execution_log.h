// The execution log of ocohost --state, the simulated exchange's side of an order: it executes
// each order identity once. An order presented again (a host that died after journaling it and
// restarted) is acknowledged and not executed a second time. Its records (order_record.h) are
// the folder's part of the market's ledger (market_ledger.h), appended and synced before an
// execution is acknowledged, so they survive the host, and the folder, as a real exchange's
// would. What an order fills at is the fill model's (market/), not this.
#ifndef HOST_OCOHOST_STATE_EXECUTION_LOG_H_
#define HOST_OCOHOST_STATE_EXECUTION_LOG_H_

#include <map>
#include <string>
#include <vector>

#include "host/ocohost/state/order_record.h"

namespace ocohost {

class ExecutionLog {
 public:
  // The log's records (its header aside), already read and checked by the folder.
  void Open(const std::string& strPath, const std::vector<Execution>& executions);
  // Executes the order at tNow unless its identity was executed before. 1: executed now, 0: seen
  // before, -1: the record could not be written (*pError; not executed).
  int Execute(const JournalEntry& order, __time64_t tNow, std::string* pError);
  // Executes each of the orders not executed before, their records in one write and one sync;
  // false with *pError when it failed (then none of them is executed).
  bool ExecuteAll(const std::vector<Execution>& orders, std::string* pError);
  size_t Executed() const { return m_done.size(); }
  bool Has(const JournalEntry& order) const { return m_done.count(order.Key()) != 0; }
  // The moment of the last execution; 0 before the first.
  __time64_t Latest() const { return m_tLatest; }

 private:
  std::string m_strPath;
  std::map<std::string, __time64_t> m_done;
  __time64_t m_tLatest = 0;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_EXECUTION_LOG_H_
