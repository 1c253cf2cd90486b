// The order journal of ocohost --state: one record per order handed to the market, appended and
// synced before the task's progress is stored and before the market sees the order. An order's
// identity is the task's GUID and its place in the whole sequence of that task's orders (from 1),
// "GUID#place": the place follows from the task's own send counter, which the stored progress
// carries across a restart, so an order sent again after a crash has the identity it had, and is
// journaled once.
#ifndef HOST_OCOHOST_STATE_JOURNAL_H_
#define HOST_OCOHOST_STATE_JOURNAL_H_

#include <set>
#include <string>
#include <vector>

#include "platform/afx/clock.h"

namespace ocohost {

struct JournalEntry {
  size_t nCondition = 0;  // which of the session's conditions sent it (0 without [[condition]])
  std::string strID;      // GUID#place
  __time64_t tSend = 0;
  char cSide = 0;
  int nLots = 0;
  double fPrice = 0;
  __time64_t tAt = 0;  // the session's moment when it was handed over

  std::string Line() const;
  // False for a line that is not one.
  static bool Parse(const std::string& strLine, JournalEntry* pEntry);
  // The identity's GUID and place; false when it has no place.
  bool Place(std::string* pGuid, long long* pnPlace) const;
  // What the journal and the market know an order by: its condition and identity (a session
  // played with --seed gives a condition made after a restart a GUID another had).
  std::string Key() const { return std::to_string(nCondition) + "\t" + strID; }
  // The same order: identity, condition and what was ordered (not when it was handed over).
  bool SameOrder(const JournalEntry& other) const;
};

class OrderJournal {
 public:
  // The journal's records (its header aside), already read and checked by the folder.
  void Open(const std::string& strPath, std::vector<JournalEntry> entries);
  // Appends the orders not journaled before (an order sent again after a restart is there
  // already); false with *pError when the write failed.
  bool Append(const std::vector<JournalEntry>& entries, std::string* pError);
  const std::vector<JournalEntry>& Entries() const { return m_entries; }
  // The entries of one condition, in order.
  std::vector<JournalEntry> EntriesOf(size_t nCondition) const;
  size_t CountOf(size_t nCondition) const;

 private:
  std::string m_strPath;
  std::vector<JournalEntry> m_entries;
  std::set<std::string> m_keys;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_JOURNAL_H_
