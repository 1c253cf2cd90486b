// CTradeTimes: the task's cache of trading windows, symbol id to an owned array of window
// values. Only the trigger's id is ever asked, so one chain of entries serves: an idle task holds
// a null pointer, a watching one a single entry.
#ifndef SRC_TASK_TRADE_TIMES_H_
#define SRC_TASK_TRADE_TIMES_H_

#include <string.h>

#include "platform/afx/afx.h"

class CTradeTimes {
 public:
  CTradeTimes() = default;
  ~CTradeTimes() { RemoveAll(); }
  CTradeTimes(const CTradeTimes&) = delete;
  CTradeTimes& operator=(const CTradeTimes&) = delete;

  BOOL Lookup(const char* pszID, CUIntArray*& rpWindows) const {
    const Entry* p = Find(pszID);
    if (p == nullptr) return FALSE;
    rpWindows = p->pWindows;
    return TRUE;
  }
  // Takes pWindows; an array it replaces under the same id is deleted. The id's buffer is shared.
  void SetAt(const CString& strID, CUIntArray* pWindows);
  INT_PTR GetCount() const {
    INT_PTR n = 0;
    for (const Entry* p = m_pHead; p != nullptr; p = p->pNext) ++n;
    return n;
  }
  BOOL IsEmpty() const { return m_pHead == nullptr; }
  // Deletes every array held.
  void RemoveAll();

 private:
  struct Entry {
    Entry* pNext;
    CString strID;
    CUIntArray* pWindows;
  };
  Entry* Find(const char* pszID) const {
    for (Entry* p = m_pHead; p != nullptr; p = p->pNext) {
      if (strcmp(p->strID.GetString(), pszID) == 0) return p;
    }
    return nullptr;
  }

  Entry* m_pHead = nullptr;
};

#endif  // SRC_TASK_TRADE_TIMES_H_
