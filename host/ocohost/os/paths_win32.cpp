// Windows paths: UTF-8 inside, UTF-16 at the API.
#include "host/ocohost/os/paths.h"

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

namespace ocohost {

// UTF-8 text is turned into UTF-16 just before a call that takes a name, and text that comes back
// is turned into UTF-8 again. Widen and Narrow do this for the path, file and environment
// functions; empty text and a failed conversion both give empty text. QuoteArgument stands apart,
// building command-line text from an argument that is UTF-16 already.
std::wstring Widen(const std::string& strUtf8) {
  if (strUtf8.empty()) return std::wstring();
  const int n = static_cast<int>(strUtf8.size());
  // The first call only measures; with the length passed explicitly no terminator is counted, so
  // the string gets exactly nWide units.
  const int nWide = MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), n, nullptr, 0);
  if (nWide <= 0) return std::wstring();
  std::wstring wide(nWide, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), n, &wide[0], nWide);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n = static_cast<int>(wide.size());
  const int nOut = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (nOut <= 0) return std::string();
  std::string out(nOut, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &out[0], nOut, nullptr, nullptr);
  return out;
}

std::filesystem::path FsPath(const std::string& strUtf8) {
  return std::filesystem::path(Widen(strUtf8));
}

std::string Utf8Path(const std::filesystem::path& path) { return Narrow(path.wstring()); }

FILE* OpenFile(const std::string& strUtf8, const char* pszMode) {
  return _wfopen(Widen(strUtf8).c_str(), Widen(pszMode).c_str());
}

FileKind KindOfFile(const std::string& strUtf8) {
  // Named pipes are not in the file system that _wstat sees.
  if (strUtf8.size() > 9 && _strnicmp(strUtf8.c_str(), "\\\\.\\pipe\\", 9) == 0) {
    return FileKind::PIPE;
  }
  struct _stat64 st;
  if (_wstat64(Widen(strUtf8).c_str(), &st) != 0) return FileKind::MISSING;
  if ((st.st_mode & _S_IFMT) == _S_IFREG) return FileKind::REGULAR;
  if ((st.st_mode & _S_IFMT) == _S_IFDIR) return FileKind::DIRECTORY;
  // NUL, CON, COM1 and the like: the C runtime calls them character devices.
  return FileKind::DEVICE;
}

void StdinAsBytes() { _setmode(_fileno(stdin), _O_BINARY); }

long ReadAvailable(FILE* pFile, char* p, size_t n) {
  // _read takes an unsigned count and returns an int, so a larger n is cut to a value both can
  // hold.
  const unsigned nMost = n > 0x40000000u ? 0x40000000u : static_cast<unsigned>(n);
  return _read(_fileno(pFile), p, nMost);
}

std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument needs its quotes too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  for (size_t i = 0;; ++i) {
    size_t nBackslashes = 0;
    for (; i < arg.size() && arg[i] == L'\\'; ++i) ++nBackslashes;
    if (i == arg.size()) {
      // Before the closing quote every backslash is doubled, so that none escapes it.
      quoted.append(nBackslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      // 2n + 1 backslashes before a quote read back as n and a literal quote: a\"b has one, so
      // three are written and the result is "a\\\"b".
      quoted.append(nBackslashes * 2 + 1, L'\\');
    } else {
      // Before any other character backslashes are literal, so C:\my dir keeps its single one.
      quoted.append(nBackslashes, L'\\');
    }
    quoted.push_back(arg[i]);
  }
  quoted.push_back(L'"');
  return quoted;
}

std::string EnvironmentText(const std::string& strName) {
  const wchar_t* psz = _wgetenv(Widen(strName).c_str());
  return psz == nullptr ? std::string() : Narrow(psz);
}

std::string UserStateDir() { return EnvironmentText("LOCALAPPDATA"); }

}  // namespace ocohost
