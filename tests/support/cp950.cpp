/*
 * Converts UTF-8 text to CP950 bytes, by way of UTF-16 on Windows and directly with iconv
 * elsewhere; a detected conversion error ends in Fail, which never returns.
 */
#include "tests/support/cp950.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

[[noreturn]] void Fail(const std::string& utf8) {
  std::fprintf(stderr, "Cp950: cannot convert \"%s\"\n", utf8.c_str());
  std::abort();
}

}  // namespace

#ifdef _WIN32

std::string Cp950(const std::string& utf8) {
  // MultiByteToWideChar fails on a zero length, so empty text would otherwise abort the program.
  if (utf8.empty()) return std::string();
  const int nIn = static_cast<int>(utf8.size());
  int nWide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), nIn, nullptr, 0);
  if (nWide <= 0) Fail(utf8);
  std::wstring wide(nWide, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), nIn, &wide[0], nWide);
  BOOL bLost = FALSE;
  // The sizing call also sets bLost if a character was replaced by the default one.
  int nOut = WideCharToMultiByte(950, 0, wide.data(), nWide, nullptr, 0, nullptr, &bLost);
  if (nOut <= 0 || bLost) Fail(utf8);
  std::string out(nOut, '\0');
  WideCharToMultiByte(950, 0, wide.data(), nWide, &out[0], nOut, nullptr, nullptr);
  return out;
}

#else

std::string Cp950(const std::string& utf8) {
  iconv_t cd = iconv_open("CP950", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail(utf8);
  std::string in = utf8;
  std::string out(in.size() + 1, '\0');  // CP950 never needs more bytes than UTF-8
  char* pIn = &in[0];
  size_t nIn = in.size();
  char* pOut = &out[0];
  size_t nOut = out.size();
  const size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || nIn != 0) Fail(utf8);
  // iconv lowers nOut by the bytes written: a 3-byte character gets 4 bytes of room, uses 2, and 4
  // - 2 = 2 remain.
  out.resize(out.size() - nOut);
  return out;
}

#endif
