// The task's trading-window cache: one chain of owned arrays by symbol id.
#include "src/task/trade_times.h"

void CTradeTimes::SetAt(const CString& strID, CUIntArray* pWindows) {
  Entry* p = Find(strID.GetString());
  if (p == nullptr) {
    m_pHead = new Entry{m_pHead, strID, pWindows};
    return;
  }
  if (p->pWindows != pWindows) delete p->pWindows;
  p->pWindows = pWindows;
}

void CTradeTimes::RemoveAll() {
  while (m_pHead != nullptr) {
    Entry* pNext = m_pHead->pNext;
    delete m_pHead->pWindows;
    delete m_pHead;
    m_pHead = pNext;
  }
}
