// The order journal of ocohost --state: one line per order handed to the market, appended and
// flushed before the task's progress is stored and before the market sees the order. An order's
// identity is the task's GUID and its place in the whole sequence of that task's orders (from 1),
// "GUID#place": the place follows from the task's own send counter, which the stored progress
// carries across a restart, so an order sent again after a crash has the identity it had.
#ifndef HOST_OCOHOST_STATE_JOURNAL_H_
#define HOST_OCOHOST_STATE_JOURNAL_H_

#include <string>
#include <vector>

#include "platform/afx/clock.h"

namespace ocohost {

struct JournalEntry {
  std::string strID;  // GUID#place
  __time64_t tSend = 0;
  char cSide = 0;
  int nLots = 0;
  double fPrice = 0;
  __time64_t tAt = 0;  // the session's moment when it was handed over

  std::string Line() const;
  // False for a line that is not one.
  static bool Parse(const std::string& strLine, JournalEntry* pEntry);
};

class OrderJournal {
 public:
  // Reads the journal at strPath (none yet is an empty one).
  bool Open(const std::string& strPath, std::string* pError);
  bool Append(const std::vector<JournalEntry>& entries, std::string* pError);
  const std::vector<JournalEntry>& Entries() const { return m_entries; }

 private:
  std::string m_strPath;
  std::vector<JournalEntry> m_entries;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_STATE_JOURNAL_H_
