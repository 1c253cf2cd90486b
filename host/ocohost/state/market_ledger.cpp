#include "host/ocohost/state/market_ledger.h"

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "host/ocohost/state/durable_file.h"

namespace ocohost {

// A line: the order's journal line, a tab, and the moment it was executed.
bool SimulatedMarket::Open(const std::string& strPath, std::string* pError) {
  m_strPath = strPath;
  m_done.clear();
  m_tLatest = 0;
  std::vector<std::string> lines;
  if (!ReadLines(strPath, &lines, pError)) return false;
  for (const std::string& strLine : lines) {
    JournalEntry entry;
    if (!JournalEntry::Parse(strLine, &entry)) {
      *pError = strPath + ": not a market line: " + strLine.substr(0, 40);
      return false;
    }
    m_done.insert(entry.strID);
    m_tLatest = std::max<__time64_t>(m_tLatest, atoll(strLine.c_str() + strLine.rfind('\t') + 1));
  }
  return true;
}

int SimulatedMarket::Execute(const JournalEntry& order, __time64_t tNow, std::string* pError) {
  if (m_done.count(order.strID) != 0) return 0;
  if (!AppendLines(m_strPath, order.Line() + "\t" + std::to_string(tNow) + "\n", pError)) {
    return -1;
  }
  m_done.insert(order.strID);
  m_tLatest = std::max(m_tLatest, tNow);
  return 1;
}

}  // namespace ocohost
