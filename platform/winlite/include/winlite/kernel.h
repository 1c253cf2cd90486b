// Kernel subset: last error, module handles and the resource section. Native builds have no PE
// resources, so a module registers its resources once (WinliteAddResource) and the usual
// FindResource/LoadResource calls find them. Single-threaded like the rest of winlite.
#ifndef WINLITE_KERNEL_H_
#define WINLITE_KERNEL_H_

#include "winlite/base.h"

typedef HANDLE HRSRC;
typedef HANDLE HGLOBAL;

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_STRING MAKEINTRESOURCEA(6)

#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

#define ERROR_SUCCESS 0L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_CLASS_ALREADY_EXISTS 1410L

#ifdef __cplusplus
extern "C" {
#endif

DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);

// NULL answers the executable. A module of this process is the base address of its shared object.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// Only GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS (with or without UNCHANGED_REFCOUNT) is supported.
BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// winlite only: makes `data` (which must stay alive) the resource (type, name) of hModule.
// Names and types are integer resources or strings; a later call for the same key replaces it.
BOOL WinliteAddResource(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, const void* data,
                        DWORD size);

#ifdef __cplusplus
}
#endif

#endif  // WINLITE_KERNEL_H_
