#include "host/ocohost/state/journal.h"

#include "host/ocohost/state/durable_file.h"
#include "host/ocohost/state/record_file.h"

namespace ocohost {

void OrderJournal::Open(const std::string& strPath, std::vector<JournalEntry> entries) {
  m_strPath = strPath;
  m_entries = std::move(entries);
  m_keys.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) m_keys.emplace(m_entries[i].Key(), i);
}

bool OrderJournal::Append(const std::vector<JournalEntry>& entries, std::string* pError) {
  std::string strRecords;
  std::vector<JournalEntry> added;
  for (const JournalEntry& entry : entries) {
    if (m_keys.count(entry.Key()) != 0) continue;
    strRecords += EncodeRecord(EncodeOrder(entry));
    added.push_back(entry);
  }
  if (added.empty()) return true;
  if (!AppendSynced(m_strPath, strRecords, pError)) return false;
  for (const JournalEntry& entry : added) {
    m_keys.emplace(entry.Key(), m_entries.size());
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

const JournalEntry* OrderJournal::Find(const JournalEntry& order) const {
  auto found = m_keys.find(order.Key());
  return found == m_keys.end() ? nullptr : &m_entries[found->second];
}

size_t OrderJournal::CountOf(size_t nCondition) const {
  size_t n = 0;
  for (const JournalEntry& entry : m_entries) n += entry.nCondition == nCondition ? 1 : 0;
  return n;
}

}  // namespace ocohost
