// The simulated market of ocohost --state: it executes each order identity once. An order
// presented again (a host that died after journaling it and restarted) is acknowledged and not
// executed a second time. Its record of executions is a file of its own, appended and flushed
// before an execution is acknowledged, so it survives the host as a real market would.
#ifndef HOST_OCOHOST_STATE_MARKET_LEDGER_H_
#define HOST_OCOHOST_STATE_MARKET_LEDGER_H_

#include <set>
#include <string>

#include "host/ocohost/state/journal.h"

namespace ocohost {

class SimulatedMarket {
 public:
  bool Open(const std::string& strPath, std::string* pError);
  // Executes the order at tNow unless its identity was executed before. 1: executed now, 0: seen
  // before, -1: the record could not be written (*pError; not executed).
  int Execute(const JournalEntry& order, __time64_t tNow, std::string* pError);
  size_t Executed() const { return m_done.size(); }
  // The moment of the last execution; 0 before the first.
  __time64_t Latest() const { return m_tLatest; }

 private:
  std::string m_strPath;
  std::set<std::string> m_done;
  __time64_t m_tLatest = 0;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_MARKET_LEDGER_H_
