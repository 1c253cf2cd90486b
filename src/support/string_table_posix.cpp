#include "src/support/text.h"

// The native module's table holds CP950 bytes already (made at build time).
CString LoadText(UINT nID) {
  CString str;
  str.LoadString(nID);
  return str;
}
