// The simulated market of ocohost --state: it executes each order identity once. An order
// presented again (a host that died after journaling it and restarted) is acknowledged and not
// executed a second time. Its record of executions is a file of its own, appended and synced
// before an execution is acknowledged, so it survives the host as a real market would.
#ifndef HOST_OCOHOST_STATE_MARKET_LEDGER_H_
#define HOST_OCOHOST_STATE_MARKET_LEDGER_H_

#include <map>
#include <string>
#include <vector>

#include "host/ocohost/state/journal.h"

namespace ocohost {

struct Execution {
  JournalEntry order;
  __time64_t tExecuted = 0;

  std::string Line() const;
  static bool Parse(const std::string& strLine, Execution* pExecution);
};

class SimulatedMarket {
 public:
  // The market's records (its header aside), already read and checked by the folder.
  void Open(const std::string& strPath, const std::vector<Execution>& executions);
  // Executes the order at tNow unless its identity was executed before. 1: executed now, 0: seen
  // before, -1: the record could not be written (*pError; not executed).
  int Execute(const JournalEntry& order, __time64_t tNow, std::string* pError);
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

#endif  // HOST_OCOHOST_STATE_MARKET_LEDGER_H_
