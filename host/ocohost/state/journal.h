// The order journal of ocohost --state: one record per order handed over, appended and synced
// before the task's progress is stored and before the order is executed. An order's
// identity is the task's GUID and its place in the whole sequence of that task's orders (from 1),
// "GUID#place": the place follows from the task's own send counter, which the stored progress
// carries across a restart, so an order sent again after a crash has the identity it had, and is
// journaled once. Its records are order_record.h's; the folder's task changes (state_store.h) go
// between them, so that one file gives the order of both.
#ifndef HOST_OCOHOST_STATE_JOURNAL_H_
#define HOST_OCOHOST_STATE_JOURNAL_H_

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "host/ocohost/state/order_record.h"

namespace ocohost {

class OrderJournal {
 public:
  // The journal's records (its header aside), already read and checked by the folder.
  void Open(const std::string& strPath, std::vector<JournalEntry> entries);
  // Appends the orders not journaled before (an order sent again after a restart is there
  // already); false with *pError when the write failed.
  bool Append(const std::vector<JournalEntry>& entries, std::string* pError) {
    uint64_t nBytes = 0;
    return Append(entries, std::string(), std::string(), &nBytes, pError);
  }
  // The same between strBefore and strAfter, records of the caller's, all in one write and one
  // sync; *pnBytes gets the bytes appended (none when there is nothing to write).
  bool Append(const std::vector<JournalEntry>& entries, const std::string& strBefore,
              const std::string& strAfter, uint64_t* pnBytes, std::string* pError);
  // Takes in entries the caller has appended to the file itself (with records of its own).
  void Noted(const std::vector<JournalEntry>& entries);
  const std::vector<JournalEntry>& Entries() const { return m_entries; }
  bool Has(const JournalEntry& entry) const { return m_keys.count(entry.Key()) != 0; }
  // The entries of one condition, in order.
  std::vector<JournalEntry> EntriesOf(size_t nCondition) const;
  size_t CountOf(size_t nCondition) const;
  // The entry journaled under order's key (JournalEntry::Key); null when there is none.
  const JournalEntry* Find(const JournalEntry& order) const;

 private:
  // Keeps entry, at nPlace of m_entries, in the key index and its condition's count.
  void Count(const JournalEntry& entry, size_t nPlace);

  std::string m_strPath;
  std::vector<JournalEntry> m_entries;
  std::map<std::string, size_t> m_keys;  // key -> place in m_entries
  std::vector<size_t> m_counts;          // per condition: a task's every store asks
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_JOURNAL_H_
