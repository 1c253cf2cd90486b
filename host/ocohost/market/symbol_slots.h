// Values kept per symbol for the few symbols one run touches.
#ifndef HOST_OCOHOST_MARKET_SYMBOL_SLOTS_H_
#define HOST_OCOHOST_MARKET_SYMBOL_SLOTS_H_

#include <algorithm>
#include <utility>
#include <vector>

namespace ocohost {

// One value per symbol touched, in symbol order: a session may hold hundreds of symbols and a
// run keeps its results for each of many conditions, which touch a few each.
template <typename T>
class SymbolSlots {
 public:
  using Slot = std::pair<int, T>;

  // The symbol's value, made (T()) at the first call.
  T& operator[](int nSymbol) {
    for (Slot& slot : m_slots) {
      if (slot.first == nSymbol) return slot.second;
    }
    const auto it = std::lower_bound(m_slots.begin(), m_slots.end(), nSymbol,
                                     [](const Slot& slot, int n) { return slot.first < n; });
    return m_slots.insert(it, Slot(nSymbol, T()))->second;
  }
  // Null before the symbol's first value.
  const T* Find(int nSymbol) const {
    for (const Slot& slot : m_slots) {
      if (slot.first == nSymbol) return &slot.second;
    }
    return nullptr;
  }
  T* Find(int nSymbol) {
    return const_cast<T*>(static_cast<const SymbolSlots&>(*this).Find(nSymbol));
  }
  typename std::vector<Slot>::const_iterator begin() const { return m_slots.begin(); }
  typename std::vector<Slot>::const_iterator end() const { return m_slots.end(); }

 private:
  std::vector<Slot> m_slots;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_MARKET_SYMBOL_SLOTS_H_
