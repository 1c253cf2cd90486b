// Strings from the string table of the current module state (see module_state.h), as CP950
// bytes whatever the system's code page.
#ifndef PLATFORM_AFX_RESOURCES_H_
#define PLATFORM_AFX_RESOURCES_H_

#include <windows.h>

#include "platform/afx/cstring.h"

// The text of string nID, or "" when the current module has none.
CString AfxLoadString(UINT nID);

#endif  // PLATFORM_AFX_RESOURCES_H_
