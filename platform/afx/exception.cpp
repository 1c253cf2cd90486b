#include "platform/afx/exception.h"

// Out of line: the key function that pins the vtable and type information to this library.
CHResultException::~CHResultException() = default;

void AfxThrowHResult(HRESULT hr) { throw CHResultException(hr); }
