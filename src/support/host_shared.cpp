/*
 * Hands the clock reading and the throw straight to the framework, keeping no state.
 */
#include "src/support/host_shared.h"

__time64_t CurrentTime64() { return CTime::GetCurrentTime().GetTime(); }

void ThrowHResult(HRESULT hr) { AfxThrowHResult(hr); }
