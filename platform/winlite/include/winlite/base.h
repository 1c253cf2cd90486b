// Basic Win32 types as the framework and plug-in use them. Widths follow the Win32 ABI where the
// shared records depend on them (32-bit integers); handles are opaque pointers.
#ifndef WINLITE_BASE_H_
#define WINLITE_BASE_H_

#include <stddef.h>
#include <stdint.h>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
// Not long, which is 64 bits wide on 64-bit Linux and would change the layout of the shared
// records.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef wchar_t WCHAR_NATIVE;
// Linux wchar_t is 32 bits wide, so L"..." literals cannot be passed as LPCWSTR.
typedef uint16_t WCHAR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef int32_t HRESULT;
typedef DWORD COLORREF;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef const char* LPCTSTR;
typedef char* LPTSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;

// Each handle gets its own struct type, so in C++ passing an HWND where an HFONT is wanted fails
// to compile.
#define WINLITE_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  typedef struct name##__* name
WINLITE_DECLARE_HANDLE(HWND);
WINLITE_DECLARE_HANDLE(HINSTANCE);
WINLITE_DECLARE_HANDLE(HFONT);
WINLITE_DECLARE_HANDLE(HBITMAP);
WINLITE_DECLARE_HANDLE(HBRUSH);
WINLITE_DECLARE_HANDLE(HDC);
WINLITE_DECLARE_HANDLE(HMENU);
WINLITE_DECLARE_HANDLE(HICON);
typedef HINSTANCE HMODULE;
typedef HANDLE HGDIOBJ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// The cast to 32 bits makes codes with the top bit set negative, which is what FAILED tests;
// S_FALSE is 1 and so counts as success.
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// Red sits in the low byte: RGB(1, 2, 3) is 0x00030201. The BYTE casts drop higher bits, so 256
// becomes 0.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// Both halves come out unsigned: a packed coordinate of -1 reads as 65535 until cast to SHORT, as
// ButtonProc does.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The shift binds before the or: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE;

// right and bottom are exclusive: ButtonProc counts x == right as outside.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID, UUID;

#endif  // WINLITE_BASE_H_
