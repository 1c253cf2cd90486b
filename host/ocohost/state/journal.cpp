/*
 * Turns orders into tab-separated lines and back, and keeps the journaled orders in memory beside
 * a set of their keys. Open fills both from records read earlier, and Append writes the orders
 * whose key the set lacks, so presenting the same orders again adds nothing. Memory follows the
 * disk: list and set grow after the synced write has succeeded, so a failed append leaves them as
 * they were.
 */
#include "host/ocohost/state/journal.h"

#include <stdio.h>
#include <stdlib.h>

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

std::string JournalEntry::Line() const {
  char sz[128];
  snprintf(sz, sizeof sz, "\t%lld\t%c\t%d\t%.4f\t%lld", static_cast<long long>(tSend), cSide, nLots,
           fPrice, static_cast<long long>(tAt));
  return std::to_string(nCondition) + "\t" + strID + sz;
}

bool JournalEntry::Parse(const std::string& strLine, JournalEntry* pEntry) {
  const size_t nTab1 = strLine.find('\t');
  if (nTab1 == std::string::npos || nTab1 == 0) return false;
  const size_t nTab = strLine.find('\t', nTab1 + 1);
  if (nTab == std::string::npos || nTab == nTab1 + 1) return false;
  char* pEnd = nullptr;
  const unsigned long long nCondition = strtoull(strLine.c_str(), &pEnd, 10);
  if (pEnd != strLine.c_str() + nTab1) return false;
  long long t = 0;
  char c = 0;
  int nLots = 0;
  double f = 0;
  long long tAt = 0;
  int nUsed = 0;
  if (sscanf(strLine.c_str() + nTab, "\t%lld\t%c\t%d\t%lf\t%lld%n", &t, &c, &nLots, &f, &tAt,
             &nUsed) != 5) {
    return false;
  }
  pEntry->nCondition = static_cast<size_t>(nCondition);
  pEntry->tAt = tAt;
  pEntry->strID = strLine.substr(nTab1 + 1, nTab - nTab1 - 1);
  pEntry->tSend = t;
  pEntry->cSide = c;
  pEntry->nLots = nLots;
  pEntry->fPrice = f;
  return true;
}

bool JournalEntry::Place(std::string* pGuid, long long* pnPlace) const {
  // The last '#' splits the identity, so a GUID that itself holds one stays whole: "A#B#7" gives
  // "A#B" and place 7.
  const size_t nHash = strID.rfind('#');
  if (nHash == std::string::npos || nHash == 0) return false;
  char* pEnd = nullptr;
  *pnPlace = strtoll(strID.c_str() + nHash + 1, &pEnd, 10);
  // Places start at 1. Text after the digits is refused, and so is an empty place, which strtoll
  // reads as 0.
  if (*pEnd != 0 || *pnPlace <= 0) return false;
  *pGuid = strID.substr(0, nHash);
  return true;
}

// Prices are compared exactly. That works for the resume check in DurableState::ReadAll because
// both sides were parsed there from text with four decimals.
bool JournalEntry::SameOrder(const JournalEntry& other) const {
  return strID == other.strID && nCondition == other.nCondition && tSend == other.tSend &&
         cSide == other.cSide && nLots == other.nLots && fPrice == other.fPrice;
}

void OrderJournal::Open(const std::string& strPath, std::vector<JournalEntry> entries) {
  m_strPath = strPath;
  m_entries = std::move(entries);
  m_keys.clear();
  for (const JournalEntry& entry : m_entries) m_keys.insert(entry.Key());
}

bool OrderJournal::Append(const std::vector<JournalEntry>& entries, std::string* pError) {
  std::string strRecords;
  std::vector<JournalEntry> added;
  for (const JournalEntry& entry : entries) {
    if (m_keys.count(entry.Key()) != 0) continue;
    strRecords += EncodeRecord(entry.Line());
    added.push_back(entry);
  }
  if (added.empty()) return true;
  // The new orders go out as one append, hence one sync however many there are.
  if (!AppendSynced(m_strPath, strRecords, pError)) return false;
  for (const JournalEntry& entry : added) {
    m_keys.insert(entry.Key());
    m_entries.push_back(entry);
  }
  return true;
}

std::vector<JournalEntry> OrderJournal::EntriesOf(size_t nCondition) const {
  std::vector<JournalEntry> entries;
  for (const JournalEntry& entry : m_entries) {
    if (entry.nCondition == nCondition) entries.push_back(entry);
  }
  return entries;
}

size_t OrderJournal::CountOf(size_t nCondition) const {
  size_t n = 0;
  for (const JournalEntry& entry : m_entries) n += entry.nCondition == nCondition ? 1 : 0;
  return n;
}

}  // namespace ocohost
