// win32: LoadLibrary, the code-page API, console text, and a window-procedure hook that closes
// the plug-in's message boxes.
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/paths.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <iostream>
#include <streambuf>

#include <windows.h>

namespace ocohost {

namespace {

HHOOK g_hHook = nullptr;

std::vector<std::string>& Shown() {
  static std::vector<std::string> texts;
  return texts;
}

std::string WideTo(UINT nCodePage, const std::wstring& wide, BOOL* pbLost) {
  if (wide.empty()) return std::string();
  const int n = static_cast<int>(wide.size());
  BOOL* pLost = nCodePage == CP_UTF8 ? nullptr : pbLost;
  const int nOut = WideCharToMultiByte(nCodePage, 0, wide.data(), n, nullptr, 0, nullptr, pLost);
  if (nOut <= 0) return std::string();
  std::string out(nOut, '\0');
  WideCharToMultiByte(nCodePage, 0, wide.data(), n, &out[0], nOut, nullptr, pLost);
  return out;
}

std::wstring WideFrom(UINT nCodePage, const std::string& str, DWORD dwFlags) {
  if (str.empty()) return std::wstring();
  const int n = static_cast<int>(str.size());
  const int nWide = MultiByteToWideChar(nCodePage, dwFlags, str.data(), n, nullptr, 0);
  if (nWide <= 0) return std::wstring();
  std::wstring wide(nWide, L'\0');
  MultiByteToWideChar(nCodePage, dwFlags, str.data(), n, &wide[0], nWide);
  return wide;
}

std::string WindowTextUtf8(HWND hWnd) {
  const int n = GetWindowTextLengthW(hWnd);
  if (n <= 0) return std::string();
  std::wstring wide(n + 1, L'\0');
  wide.resize(GetWindowTextW(hWnd, &wide[0], n + 1));
  return WideTo(CP_UTF8, wide, nullptr);
}

// The message box's text is its longest static child; the others are the icon and nothing.
BOOL CALLBACK FindText(HWND hChild, LPARAM lParam) {
  char szClass[16] = {};
  GetClassNameA(hChild, szClass, sizeof szClass);
  if (lstrcmpiA(szClass, "Static") == 0) {
    std::string* pText = reinterpret_cast<std::string*>(lParam);
    std::string str = WindowTextUtf8(hChild);
    if (str.size() > pText->size()) *pText = str;
  }
  return TRUE;
}

// Reads the text once the box has it (WM_INITDIALOG) and ends the box before it is shown.
LRESULT CALLBACK CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && pMsg->message == WM_INITDIALOG) {
    char szClass[16] = {};
    GetClassNameA(pMsg->hwnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, "#32770") == 0) {
      std::string strText;
      EnumChildWindows(pMsg->hwnd, FindText, reinterpret_cast<LPARAM>(&strText));
      Shown().push_back(strText);
      EndDialog(pMsg->hwnd, IDOK);
    }
  }
  return CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

// ocohost writes UTF-8. A console would read those bytes in its own code page (950 on the users'
// machines), so text for a console goes out as UTF-16 through WriteConsoleW instead: it shows
// right under any code page and the console's settings stay as they were. Bytes that stop inside
// a character wait for the rest.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE hConsole) : m_hConsole(hConsole) { setp(m_buf, m_buf + kSize); }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Flush() ? 0 : -1; }

 private:
  static const int kSize = 512;

  // The length of the longest start of [p, p + n) that ends on a character boundary.
  static int WholeCharacters(const char* p, int n) {
    for (int nBack = 1; nBack <= 3 && nBack <= n; ++nBack) {
      const unsigned char c = static_cast<unsigned char>(p[n - nBack]);
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      const int nNeed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      return nNeed > nBack ? n - nBack : n;
    }
    return n;
  }

  bool Flush() {
    const int n = static_cast<int>(pptr() - pbase());
    const int nWhole = WholeCharacters(pbase(), n);
    const std::wstring wide = WideFrom(CP_UTF8, std::string(pbase(), nWhole), 0);
    for (size_t i = 0; i < wide.size();) {
      DWORD nWritten = 0;
      if (!WriteConsoleW(m_hConsole, wide.data() + i, static_cast<DWORD>(wide.size() - i),
                         &nWritten, nullptr) ||
          nWritten == 0)
        return false;
      i += nWritten;
    }
    memmove(m_buf, m_buf + nWhole, n - nWhole);
    setp(m_buf, m_buf + kSize);
    pbump(n - nWhole);
    return true;
  }

  HANDLE m_hConsole;
  char m_buf[kSize];
};

// The stream's text goes to the console when its handle is one; files and pipes keep the bytes.
void ToConsoleIfOne(DWORD nStdHandle, std::ostream& stream) {
  HANDLE h = GetStdHandle(nStdHandle);
  DWORD dwMode = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &dwMode)) return;
  // Never freed: the standard streams flush into it while the program ends.
  stream.rdbuf(new ConsoleBuffer(h));
}

}  // namespace

void* OpenModule(const std::string& strPath, std::string* pError) {
  HMODULE h = LoadLibraryW(Widen(strPath).c_str());
  if (h == nullptr && pError != nullptr) {
    char sz[64];
    snprintf(sz, sizeof sz, "LoadLibrary failed, error %lu", GetLastError());
    *pError = sz;
  }
  return reinterpret_cast<void*>(h);
}

void* ModuleFunction(void* hModule, const char* pszName) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(hModule), pszName));
}

void CloseModule(void* hModule) {
  if (hModule != nullptr) FreeLibrary(static_cast<HMODULE>(hModule));
}

std::string ExecutableDir() {
  // A path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::wstring buf(MAX_PATH, L'\0');
  DWORD n = 0;
  while ((n = GetModuleFileNameW(nullptr, &buf[0], static_cast<DWORD>(buf.size()))) >= buf.size() &&
         buf.size() < 32768) {
    buf.resize(buf.size() * 2);
  }
  if (n == 0 || n >= buf.size()) return ".";
  const std::string str = Narrow(buf.substr(0, n));
  const size_t slash = str.find_last_of("\\/");
  return slash == std::string::npos ? "." : str.substr(0, slash);
}

const char* ModuleDirFromExecutable() { return "."; }

void IgnoreFileSizeSignal() {}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void PrepareStdout() {
  _setmode(_fileno(stdout), _O_BINARY);
  ToConsoleIfOne(STD_OUTPUT_HANDLE, std::cout);
  ToConsoleIfOne(STD_ERROR_HANDLE, std::cerr);
}

void PinSessionTimeZone() {
  _putenv("TZ=CST-8");
  _tzset();
}

unsigned KeyScanCode(unsigned nVirtualKey) { return MapVirtualKeyA(nVirtualKey, 0); }

void WatchMessageBoxes() {
  if (g_hHook == nullptr)
    g_hHook = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, nullptr, GetCurrentThreadId());
}

void StopWatchingMessageBoxes() {
  if (g_hHook != nullptr) UnhookWindowsHookEx(g_hHook);
  g_hHook = nullptr;
}

std::vector<std::string> TakeMessageBoxTexts() {
  std::vector<std::string> texts;
  texts.swap(Shown());
  return texts;
}

bool MessageBoxTextsWaiting() { return !Shown().empty(); }

std::string Cp950ToUtf8(const std::string& strCp950) {
  std::wstring wide = WideFrom(950, strCp950, MB_ERR_INVALID_CHARS);
  if (wide.empty() && !strCp950.empty()) {
    // Character by character, so that only what CP950 does not define becomes U+FFFD (the
    // system's own fallback would give "?", and native builds give U+FFFD).
    for (size_t i = 0; i < strCp950.size();) {
      const unsigned char c = static_cast<unsigned char>(strCp950[i]);
      const size_t n = c >= 0x81 && c <= 0xFE && i + 1 < strCp950.size() ? 2 : 1;
      std::wstring one = WideFrom(950, strCp950.substr(i, n), MB_ERR_INVALID_CHARS);
      wide += one.empty() ? std::wstring(1, L'\xFFFD') : one;
      i += one.empty() ? 1 : n;
    }
  }
  return WideTo(CP_UTF8, wide, nullptr);
}

bool Utf8ToCp950(const std::string& strUtf8, std::string* pOut) {
  if (strUtf8.empty()) {
    pOut->clear();
    return true;
  }
  std::wstring wide = WideFrom(CP_UTF8, strUtf8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) return false;
  BOOL bLost = FALSE;
  std::string out = WideTo(950, wide, &bLost);
  if (bLost || out.empty()) return false;
  *pOut = std::move(out);
  return true;
}

}  // namespace ocohost
