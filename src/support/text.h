// The plug-in's own text helpers: CP950 lead bytes, formatting into a caller's buffer, and the
// string table's texts as CP950 bytes.
#ifndef SRC_SUPPORT_TEXT_H_
#define SRC_SUPPORT_TEXT_H_

#include <stddef.h>

#include "platform/afx/afx.h"

// Checks printf arguments against the printf the framework's CString::Format uses.
#ifdef __MINGW32__
#define OCO_PRINTF_FORMAT(fmt, first) __attribute__((format(ms_printf, fmt, first)))
#elif defined(__GNUC__)
#define OCO_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define OCO_PRINTF_FORMAT(fmt, first)
#endif

// True for the bytes that open a double-byte character in code page 950.
inline bool IsLeadByte950(unsigned char ch) { return ch >= 0x81 && ch <= 0xFE; }

// Formats into a caller's buffer exactly as CString::Format would (the same printf), for texts
// made on every notification: what vsnprintf returns.
int FormatInto(char* pBuffer, size_t nSize, const char* pszFormat, ...) OCO_PRINTF_FORMAT(3, 4);

// The text of string nID of the current module state's resources as CP950 bytes, whatever the
// system's code page; "" when the module has none.
CString LoadText(UINT nID);

#endif  // SRC_SUPPORT_TEXT_H_
