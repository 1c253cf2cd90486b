// Values that the copies of a session share until one copy changes them: a session of many
// conditions is copied once per condition, and without sharing each copy would carry every
// symbol of the session again. One thread: the counts are shared, the values are not guarded.
#ifndef HOST_OCOHOST_INPUTS_SHARED_VALUE_H_
#define HOST_OCOHOST_INPUTS_SHARED_VALUE_H_

#include <stddef.h>

#include <memory>
#include <vector>

namespace ocohost {

template <typename T>
class SharedValue {
 public:
  // The value, a default one until the first change.
  const T& Get() const {
    static const T kEmpty{};
    return m_p ? *m_p : kEmpty;
  }
  // The value for a change; a copy that others share is first made this copy's own.
  T& Own() {
    if (!m_p) {
      m_p = std::make_shared<T>();
    } else if (m_p.use_count() > 1) {
      m_p = std::make_shared<T>(*m_p);
    }
    return *m_p;
  }

 private:
  std::shared_ptr<T> m_p;
};

// A vector read as std::vector is, shared by the copies of its owner until one changes it.
template <typename T>
class SharedVector {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  size_t size() const { return m_value.Get().size(); }
  bool empty() const { return m_value.Get().empty(); }
  const T& operator[](size_t i) const { return m_value.Get()[i]; }
  T& operator[](size_t i) { return m_value.Own()[i]; }
  const T& front() const { return m_value.Get().front(); }
  const T& back() const { return m_value.Get().back(); }
  const_iterator begin() const { return m_value.Get().begin(); }
  const_iterator end() const { return m_value.Get().end(); }
  void push_back(const T& value) { m_value.Own().push_back(value); }
  void clear() { m_value = SharedValue<std::vector<T>>(); }

 private:
  SharedValue<std::vector<T>> m_value;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_SHARED_VALUE_H_
