// COrderList: the orders a task holds, in order, read as the framework's array of pointers is.
// One pointer and two 32-bit counts in the task: an idle task holds no order, and a host keeps
// thousands of them. It does not own what it points at; the task deletes its orders.
#ifndef SRC_TASK_ORDER_LIST_H_
#define SRC_TASK_ORDER_LIST_H_

#include <assert.h>
#include <stdint.h>

#include <windows.h>

class CZedodoOrder;

class COrderList {
 public:
  COrderList() = default;
  ~COrderList() { delete[] m_pItems; }
  COrderList(const COrderList&) = delete;
  COrderList& operator=(const COrderList&) = delete;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_nSize); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_nSize == 0; }

  CZedodoOrder* const& operator[](INT_PTR nIndex) const { return m_pItems[Checked(nIndex)]; }
  CZedodoOrder*& operator[](INT_PTR nIndex) { return m_pItems[Checked(nIndex)]; }
  CZedodoOrder* GetAt(INT_PTR nIndex) const { return m_pItems[Checked(nIndex)]; }

  // Returns the index of the new entry.
  INT_PTR Add(CZedodoOrder* pOrder);
  // Later entries move down; the order of the rest is kept.
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
  // Gives the room back too.
  void RemoveAll();

 private:
  uint32_t Checked(INT_PTR nIndex) const {
    assert(nIndex >= 0 && nIndex < GetSize());
    return static_cast<uint32_t>(nIndex);
  }

  CZedodoOrder** m_pItems = nullptr;
  uint32_t m_nSize = 0;
  uint32_t m_nCapacity = 0;
};

#endif  // SRC_TASK_ORDER_LIST_H_
