/*
 * Executes an order key at most once by looking it up in a map that Open fills from the file's
 * records and Execute extends. Execute appends the record first and updates the map after, so an
 * order whose write failed still counts as not executed and can be presented again.
 */
#include "host/ocohost/state/market_ledger.h"

#include <stdlib.h>

#include <algorithm>

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

// A record: the order's journal line, a tab, and the moment it was executed.
std::string Execution::Line() const { return order.Line() + "\t" + std::to_string(tExecuted); }

bool Execution::Parse(const std::string& strLine, Execution* pExecution) {
  // The moment follows the last tab; what stands before it is a complete journal line with tabs of
  // its own.
  const size_t nTab = strLine.rfind('\t');
  if (nTab == std::string::npos ||
      !JournalEntry::Parse(strLine.substr(0, nTab), &pExecution->order)) {
    return false;
  }
  char* pEnd = nullptr;
  pExecution->tExecuted = strtoll(strLine.c_str() + nTab + 1, &pEnd, 10);
  // The second test refuses an empty moment, where strtoll stops at its start.
  return *pEnd == 0 && pEnd != strLine.c_str() + nTab + 1;
}

void SimulatedMarket::Open(const std::string& strPath, const std::vector<Execution>& executions) {
  m_strPath = strPath;
  m_done.clear();
  m_tLatest = 0;
  for (const Execution& execution : executions) {
    m_done[execution.order.Key()] = execution.tExecuted;
    m_tLatest = std::max(m_tLatest, execution.tExecuted);
  }
}

int SimulatedMarket::Execute(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  if (m_done.count(order.Key()) != 0) return 0;
  if (!AppendSynced(m_strPath, EncodeRecord(Execution{order, tNow}.Line()), pError)) return -1;
  m_done[order.Key()] = tNow;
  m_tLatest = std::max(m_tLatest, tNow);
  return 1;
}

}  // namespace ocohost
