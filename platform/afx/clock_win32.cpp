/*
 * Backs the clock helpers with the runtime's 64-bit functions, turning a null ptm into failure.
 */
#include "platform/afx/clock.h"

__time64_t AfxGetSystemTime64() { return _time64(nullptr); }

bool AfxLocalTime64(__time64_t t, struct tm* ptm) {
  return ptm != nullptr && _localtime64_s(ptm, &t) == 0;
}

__time64_t AfxMakeTime64(struct tm* ptm) { return ptm == nullptr ? -1 : _mktime64(ptm); }
