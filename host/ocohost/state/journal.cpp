/*
 * Holds the journaled orders in file order, with an index by key and a count per condition beside
 * them. Open rebuilds all three; Append writes what is new and hands it to Noted, which extends
 * them together.
 */
#include "host/ocohost/state/journal.h"

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

void OrderJournal::Open(const std::string& strPath, std::vector<JournalEntry> entries) {
  m_strPath = strPath;
  m_entries = std::move(entries);
  m_keys.clear();
  m_counts.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) Count(m_entries[i], i);
}

void OrderJournal::Count(const JournalEntry& entry, size_t nPlace) {
  m_keys.emplace(entry.Key(), nPlace);
  // With m_counts empty, an entry of condition 3 grows it to four slots, the first three 0.
  if (entry.nCondition >= m_counts.size()) m_counts.resize(entry.nCondition + 1, 0);
  ++m_counts[entry.nCondition];
}

bool OrderJournal::Append(const std::vector<JournalEntry>& entries, const std::string& strBefore,
                          const std::string& strAfter, uint64_t* pnBytes, std::string* pError) {
  *pnBytes = 0;
  std::string strRecords = strBefore;
  std::vector<JournalEntry> added;
  for (const JournalEntry& entry : entries) {
    if (m_keys.count(entry.Key()) != 0) continue;
    strRecords += EncodeRecord(EncodeOrder(entry));
    added.push_back(entry);
  }
  strRecords += strAfter;
  // strBefore or strAfter alone is still written when each order is already journaled.
  if (strRecords.empty()) return true;
  // Memory changes only after the sync, so orders of a failed write do not count as journaled.
  if (!AppendSynced(m_strPath, strRecords, pError)) return false;
  *pnBytes = strRecords.size();
  Noted(added);
  return true;
}

void OrderJournal::Noted(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& entry : entries) {
    // Must precede the push_back: the size is still the place the entry is about to take.
    Count(entry, m_entries.size());
    m_entries.push_back(entry);
  }
}

std::vector<JournalEntry> OrderJournal::EntriesOf(size_t nCondition) const {
  std::vector<JournalEntry> entries;
  for (const JournalEntry& entry : m_entries) {
    if (entry.nCondition == nCondition) entries.push_back(entry);
  }
  return entries;
}

const JournalEntry* OrderJournal::Find(const JournalEntry& order) const {
  auto found = m_keys.find(order.Key());
  // The pointer goes into m_entries, so a later Open, Append or Noted may invalidate it.
  return found == m_keys.end() ? nullptr : &m_entries[found->second];
}

size_t OrderJournal::CountOf(size_t nCondition) const {
  return nCondition < m_counts.size() ? m_counts[nCondition] : 0;
}

}  // namespace ocohost
