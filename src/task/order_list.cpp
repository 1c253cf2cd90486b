// The task's list of held orders: growth and removal.
#include "src/task/order_list.h"

#include <string.h>

#include <new>

// Keeps the pointers in one block that doubles when full, from 4 to 8 to 16, and is given back by
// RemoveAll; removing single entries only closes the gap, so the caller still has to delete the
// orders.
INT_PTR COrderList::Add(CZedodoOrder* pOrder) {
  if (m_nSize == m_nCapacity) {
    if (m_nCapacity > UINT32_MAX / 2) throw std::bad_alloc();
    const uint32_t nCapacity = m_nCapacity == 0 ? 4 : m_nCapacity * 2;
    CZedodoOrder** pItems = new CZedodoOrder*[nCapacity];
    if (m_nSize > 0) memcpy(pItems, m_pItems, m_nSize * sizeof *pItems);
    // Freed only once the new block exists, so a failed allocation leaves the list as it was.
    delete[] m_pItems;
    m_pItems = pItems;
    m_nCapacity = nCapacity;
  }
  m_pItems[m_nSize] = pOrder;
  return static_cast<INT_PTR>(m_nSize++);
}

void COrderList::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
  // Without asserts, a bad range or a zero count changes nothing.
  if (nIndex < 0 || nCount <= 0 || nIndex + nCount > GetSize()) return;
  const uint32_t nFirst = static_cast<uint32_t>(nIndex);
  const uint32_t nGone = static_cast<uint32_t>(nCount);
  memmove(m_pItems + nFirst, m_pItems + nFirst + nGone,
          (m_nSize - nFirst - nGone) * sizeof *m_pItems);
  m_nSize -= nGone;
}

void COrderList::RemoveAll() {
  delete[] m_pItems;
  m_pItems = nullptr;
  m_nSize = 0;
  m_nCapacity = 0;
}
