#include "src/support/text.h"

#include <stdarg.h>
#include <stdio.h>

#ifdef __MINGW32__
// mingw's own printf, which the framework stand-in's CString::Format uses too: msvcrt's rounds
// and spells some values differently from glibc.
#define OCO_VSNPRINTF __mingw_vsnprintf
#else
#define OCO_VSNPRINTF vsnprintf
#endif

int FormatInto(char* pBuffer, size_t nSize, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const int n = OCO_VSNPRINTF(pBuffer, nSize, pszFormat, args);
  va_end(args);
  return n;
}
