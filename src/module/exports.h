// The plug-in module's two exported functions, C linkage and the C calling convention, names
// undecorated. A host finds them by name (GetProcAddress / dlsym) with these types.
//
// Both are called on the host's user-interface thread; each makes the module's framework state
// current for the call and restores the caller's on return.
#ifndef SRC_MODULE_EXPORTS_H_
#define SRC_MODULE_EXPORTS_H_

#include <windows.h>

#include "sdk/host_services.h"
#include "sdk/trade_rule.h"

#ifdef _WIN32
#define OCO_CDECL __cdecl
#define OCO_EXPORT __declspec(dllexport)
#else
#define OCO_CDECL
#define OCO_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// A new rule object with its hidden panel window (id 5000) as a child of hParent, attached to
// pHost (which must outlive it). hOwner owns the rule's message boxes; pReserved is not read.
// The host ends the object with ITradeRule::Release. A rule whose window could not be made
// (a null hParent, say) is returned all the same, without a panel.
OCO_EXPORT ITradeRule* OCO_CDECL GetTradeRule(HWND hOwner, IRuleHost* pHost, void* pReserved,
                                              HWND hParent);

// Offers a queued message to the plug-in's windows before the host dispatches it: nonzero when
// a rule panel handled it (the host must then not dispatch it). 0 for null, for a thread
// message and for any window that is not one of a panel's.
OCO_EXPORT BOOL OCO_CDECL ReceiveMsg(MSG* pMsg);

typedef ITradeRule*(OCO_CDECL* PFN_GetTradeRule)(HWND, IRuleHost*, void*, HWND);
typedef BOOL(OCO_CDECL* PFN_ReceiveMsg)(MSG*);

}  // extern "C"

#endif  // SRC_MODULE_EXPORTS_H_
