// The one exception type of the framework: an HRESULT that must reach the caller unchanged
// (E_FAIL, E_INVALIDARG). Thrown by value from inside this library and caught by reference; its
// type information lives in this library only, so a throw in one module is caught in another.
#ifndef PLATFORM_AFX_EXCEPTION_H_
#define PLATFORM_AFX_EXCEPTION_H_

#include <windows.h>

class CHResultException {
 public:
  explicit CHResultException(HRESULT hr) : m_hr(hr) {}
  virtual ~CHResultException();

  HRESULT m_hr;
};

// Throws CHResultException(hr), from inside this library.
[[noreturn]] void AfxThrowHResult(HRESULT hr);

#endif  // PLATFORM_AFX_EXCEPTION_H_
