// The framework's containers: CArray, CMap, CStringArray, CUIntArray.
//
// CArray is a contiguous array that keeps the order of its entries. CMap is a chained hash map;
// its iteration order follows the hash buckets, not insertion, and is the same for the same keys
// inserted in the same order. Neither container owns what its pointer entries point to.
// Like the framework's own, both are non-copyable (use Copy), and indices are INT_PTR.
//
// Not thread-safe; the plug-in uses each container from one thread.
#ifndef PLATFORM_AFX_COLLECTIONS_H_
#define PLATFORM_AFX_COLLECTIONS_H_

#include <assert.h>
#include <stdint.h>

#include <vector>

#include <windows.h>

#include "platform/afx/cstring.h"

struct AFX_POSITION_TAG {};
typedef AFX_POSITION_TAG* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  virtual ~CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty(); }

  // New entries are value-initialised (zero for numbers and pointers). nGrowBy is accepted for
  // the framework's signature; growth is geometric.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    (void)nGrowBy;
    m_items.resize(nNewSize < 0 ? 0 : static_cast<size_t>(nNewSize));
  }
  // Gives back the room beyond the entries; the entries stay.
  void FreeExtra() { m_items.shrink_to_fit(); }
  void RemoveAll() { m_items.clear(); }

  // nIndex must lie in [0, GetSize()); a debug build asserts it.
  const TYPE& GetAt(INT_PTR nIndex) const { return m_items[Checked(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return m_items[Checked(nIndex)]; }

  // Returns the index of the new entry.
  INT_PTR Add(ARG_TYPE newElement) {
    m_items.push_back(newElement);
    return GetSize() - 1;
  }
  // Later entries move down; the order of the rest is kept. A range outside the array asserts
  // in a debug build and changes nothing.
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
    if (nIndex < 0 || nCount <= 0 || nIndex + nCount > GetSize()) return;
    m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
  }
  // The entries become copies of src's; copying from itself changes nothing.
  void Copy(const CArray& src) {
    if (this != &src) m_items = src.m_items;
  }

 private:
  size_t Checked(INT_PTR nIndex) const {
    assert(nIndex >= 0 && nIndex < GetSize());
    return static_cast<size_t>(nIndex);
  }

  std::vector<TYPE> m_items;
};

class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};

// Hash functions for CMap keys; overload HashKey for other key types.
inline UINT HashKey(int key) { return static_cast<UINT>(key); }
inline UINT HashKey(unsigned int key) { return key; }
inline UINT HashKey(long key) { return static_cast<UINT>(key); }
inline UINT HashKey(unsigned long key) { return static_cast<UINT>(key); }
inline UINT HashKey(long long key) { return static_cast<UINT>(key ^ (key >> 32)); }
inline UINT HashKey(unsigned long long key) { return static_cast<UINT>(key ^ (key >> 32)); }
inline UINT HashKey(const void* key) {
  uintptr_t v = reinterpret_cast<uintptr_t>(key);
  return static_cast<UINT>((v >> 4) ^ (v >> 16));
}
inline UINT HashKey(const char* key) {
  UINT nHash = 0;
  if (key != nullptr) {
    while (*key) nHash = (nHash << 5) + nHash + static_cast<unsigned char>(*key++);
  }
  return nHash;
}
inline UINT HashKey(const CString& key) { return HashKey(key.GetString()); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  virtual ~CMap() { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The table of nHashSize chains, made now (bAllocNow is accepted for the framework's
  // signature); only before the first entry, as the framework requires. A map of a few entries
  // keeps its memory small with a small table.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE) {
    (void)bAllocNow;
    if (m_nCount == 0 && nHashSize > 0) m_buckets.assign(nHashSize, nullptr);
  }

  // Copies the value of key into rValue and returns TRUE; FALSE and rValue untouched when absent.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* pAssoc = Find(key, HashKey(key));
    if (pAssoc == nullptr) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  // The value of key, inserted value-initialised when absent.
  VALUE& operator[](ARG_KEY key) {
    UINT nHash = HashKey(key);
    CAssoc* pAssoc = Find(key, nHash);
    if (pAssoc == nullptr) pAssoc = Insert(key, nHash);
    return pAssoc->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  // TRUE when key was there and is removed; FALSE, nothing changed, when absent.
  BOOL RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return FALSE;
    UINT nHash = HashKey(key);
    CAssoc** ppLink = &m_buckets[nHash % m_buckets.size()];
    for (CAssoc* pAssoc = *ppLink; pAssoc != nullptr; pAssoc = *ppLink) {
      if (pAssoc->nHash == nHash && pAssoc->key == key) {
        *ppLink = pAssoc->pNext;
        delete pAssoc;
        --m_nCount;
        return TRUE;
      }
      ppLink = &pAssoc->pNext;
    }
    return FALSE;
  }
  // Every entry deleted and the table given back: the next InitHashTable may size it anew.
  void RemoveAll() {
    for (CAssoc*& pHead : m_buckets) {
      while (pHead != nullptr) {
        CAssoc* pNext = pHead->pNext;
        delete pHead;
        pHead = pNext;
      }
    }
    m_buckets.clear();
    m_nCount = 0;
  }

  // Null when empty. Removing the entry just returned by GetNextAssoc keeps the position valid;
  // inserting during a walk does not.
  POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
  // The entry at rNextPosition (which must not be null) into rKey and rValue; rNextPosition
  // moves to the next entry, null after the last.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    const CAssoc* pAssoc = reinterpret_cast<const CAssoc*>(rNextPosition);
    assert(pAssoc != nullptr);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    const CAssoc* pNext = pAssoc->pNext;
    if (pNext == nullptr) pNext = FirstFrom(pAssoc->nHash % m_buckets.size() + 1);
    rNextPosition = ToPosition(pNext);
  }

 private:
  struct CAssoc {
    CAssoc* pNext;
    UINT nHash;
    KEY key;
    VALUE value;
  };

  static POSITION ToPosition(const CAssoc* p) {
    return reinterpret_cast<POSITION>(const_cast<CAssoc*>(p));
  }

  const CAssoc* FirstFrom(size_t nBucket) const {
    for (; nBucket < m_buckets.size(); ++nBucket) {
      if (m_buckets[nBucket] != nullptr) return m_buckets[nBucket];
    }
    return nullptr;
  }

  CAssoc* Find(ARG_KEY key, UINT nHash) const {
    if (m_buckets.empty()) return nullptr;
    for (CAssoc* p = m_buckets[nHash % m_buckets.size()]; p != nullptr; p = p->pNext) {
      if (p->nHash == nHash && p->key == key) return p;
    }
    return nullptr;
  }

  CAssoc* Insert(ARG_KEY key, UINT nHash) {
    if (m_buckets.empty()) {
      m_buckets.assign(17, nullptr);
    } else if (static_cast<size_t>(m_nCount) >= m_buckets.size() * 2) {
      Rehash(m_buckets.size() * 2 + 1);
    }
    CAssoc*& pHead = m_buckets[nHash % m_buckets.size()];
    pHead = new CAssoc{pHead, nHash, KEY(key), VALUE()};
    ++m_nCount;
    return pHead;
  }

  // Keeps each chain's relative order so the walk order stays a function of the insertions.
  void Rehash(size_t nSize) {
    std::vector<CAssoc*> buckets(nSize, nullptr);
    std::vector<CAssoc**> tails(nSize);
    for (size_t i = 0; i < nSize; ++i) tails[i] = &buckets[i];
    for (CAssoc* pHead : m_buckets) {
      while (pHead != nullptr) {
        CAssoc* pNext = pHead->pNext;
        size_t b = pHead->nHash % nSize;
        pHead->pNext = nullptr;
        *tails[b] = pHead;
        tails[b] = &pHead->pNext;
        pHead = pNext;
      }
    }
    m_buckets.swap(buckets);
  }

  std::vector<CAssoc*> m_buckets;
  INT_PTR m_nCount = 0;
};

#endif  // PLATFORM_AFX_COLLECTIONS_H_
