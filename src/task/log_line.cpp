#include "src/task/log_line.h"
#include "src/support/text.h"

#include <math.h>
#include <string.h>

#include <charconv>

int FormatFixed4(double f, char* pBuffer, int nSize) {
  if (nSize <= 0) return -1;
#ifdef _WIN32
  // The module's own printf is what the framework formats with; its digits stand.
  const int n = FormatInto(pBuffer, static_cast<size_t>(nSize), "%.4f", f);
  return n >= 0 && n < nSize ? n : -1;
#else
  // Both this and glibc's printf round the double's exact binary value, half to even; a proof
  // in bench/ runs the two over millions of prices.
  if (!isfinite(f)) {
    const int n = FormatInto(pBuffer, static_cast<size_t>(nSize), "%.4f", f);
    return n >= 0 && n < nSize ? n : -1;
  }
  const std::to_chars_result r =
      std::to_chars(pBuffer, pBuffer + nSize - 1, f, std::chars_format::fixed, 4);
  if (r.ec != std::errc()) return -1;
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - pBuffer);
#endif
}

CString& JoinLine(std::initializer_list<std::string_view> pieces) {
  static CString s_strLine;
  size_t nTotal = 0;
  for (std::string_view piece : pieces) nTotal += piece.size();
  char* p = s_strLine.GetBuffer(static_cast<int>(nTotal));
  for (std::string_view piece : pieces) {
    memcpy(p, piece.data(), piece.size());
    p += piece.size();
  }
  s_strLine.ReleaseBuffer(static_cast<int>(nTotal));
  return s_strLine;
}
