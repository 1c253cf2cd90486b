#include "host/ocohost/state/journal.h"

#include <stdio.h>

#include "host/ocohost/state/durable_file.h"

namespace ocohost {

std::string JournalEntry::Line() const {
  char sz[128];
  snprintf(sz, sizeof sz, "\t%lld\t%c\t%d\t%.4f\t%lld", static_cast<long long>(tSend), cSide, nLots,
           fPrice, static_cast<long long>(tAt));
  return strID + sz;
}

bool JournalEntry::Parse(const std::string& strLine, JournalEntry* pEntry) {
  const size_t nTab = strLine.find('\t');
  if (nTab == std::string::npos || nTab == 0) return false;
  long long t = 0;
  char c = 0;
  int nLots = 0;
  double f = 0;
  long long tAt = 0;
  if (sscanf(strLine.c_str() + nTab, "\t%lld\t%c\t%d\t%lf\t%lld", &t, &c, &nLots, &f, &tAt) != 5) {
    return false;
  }
  pEntry->tAt = tAt;
  pEntry->strID = strLine.substr(0, nTab);
  pEntry->tSend = t;
  pEntry->cSide = c;
  pEntry->nLots = nLots;
  pEntry->fPrice = f;
  return true;
}

bool OrderJournal::Open(const std::string& strPath, std::string* pError) {
  m_strPath = strPath;
  m_entries.clear();
  std::vector<std::string> lines;
  if (!ReadLines(strPath, &lines, pError)) return false;
  for (const std::string& strLine : lines) {
    JournalEntry entry;
    if (!JournalEntry::Parse(strLine, &entry)) {
      *pError = strPath + ": not an order journal line: " + strLine.substr(0, 40);
      return false;
    }
    m_entries.push_back(entry);
  }
  return true;
}

bool OrderJournal::Append(const std::vector<JournalEntry>& entries, std::string* pError) {
  std::string strLines;
  for (const JournalEntry& entry : entries) strLines += entry.Line() + "\n";
  if (!AppendLines(m_strPath, strLines, pError)) return false;
  m_entries.insert(m_entries.end(), entries.begin(), entries.end());
  return true;
}

}  // namespace ocohost
