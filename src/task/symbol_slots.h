// CSymbolSlots: the task's quote-proxy handles by slot 0 ... 3, read as a map of slot to handle.
// Four words in the task instead of a hash table and a node per handle; a slot given no handle
// holds none, so it is not counted and not found.
#ifndef SRC_TASK_SYMBOL_SLOTS_H_
#define SRC_TASK_SYMBOL_SLOTS_H_

#include <windows.h>

class CSymbolSlots {
 public:
  static const int kSlotCount = 4;

  // Slots outside 0 ... 3 hold nothing and are never found.
  BOOL Lookup(int nSlot, void*& rhSymbol) const {
    if (!Within(nSlot) || m_arrHandles[nSlot] == nullptr) return FALSE;
    rhSymbol = m_arrHandles[nSlot];
    return TRUE;
  }
  // Returns false, storing nothing, for a slot outside 0 ... 3.
  bool SetAt(int nSlot, void* hSymbol) {
    if (!Within(nSlot)) return false;
    m_arrHandles[nSlot] = hSymbol;
    return true;
  }
  INT_PTR GetCount() const {
    INT_PTR n = 0;
    for (void* h : m_arrHandles) n += h != nullptr ? 1 : 0;
    return n;
  }
  void RemoveAll() {
    for (void*& h : m_arrHandles) h = nullptr;
  }

 private:
  static bool Within(int nSlot) { return nSlot >= 0 && nSlot < kSlotCount; }

  void* m_arrHandles[kSlotCount] = {};
};

#endif  // SRC_TASK_SYMBOL_SLOTS_H_
