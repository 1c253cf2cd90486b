// win32: LoadLibrary, the code-page API, and a window-procedure hook that closes the plug-in's
// message boxes.
#include "host/ocohost/os.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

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
  // WideCharToMultiByte fails for CP_UTF8 when given a used-default flag, so the caller's pointer
  // is dropped there and *pbLost stays untouched.
  BOOL* pLost = nCodePage == CP_UTF8 ? nullptr : pbLost;
  const int nOut = WideCharToMultiByte(nCodePage, 0, wide.data(), n, nullptr, 0, nullptr, pLost);
  if (nOut <= 0) return std::string();
  std::string out(nOut, '\0');
  WideCharToMultiByte(nCodePage, 0, wide.data(), n, &out[0], nOut, nullptr, pLost);
  return out;
}

// With MB_ERR_INVALID_CHARS one undefined sequence fails the whole conversion. An empty result
// from non-empty input therefore means failure, which is how the callers below tell it from empty
// text.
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
  // One more character than the length, for the terminator GetWindowTextW writes. The resize then
  // cuts the string to the count really copied, which can be less than the length announced.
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
    // Lengths are compared in UTF-8 bytes, and on a tie the earlier child wins.
    if (str.size() > pText->size()) *pText = str;
  }
  // TRUE keeps the enumeration going, so that a longer text further on is still found.
  return TRUE;
}

// Reads the text once the box has it (WM_INITDIALOG) and ends the box before it is shown.
LRESULT CALLBACK CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // This kind of hook is called after the window procedure has handled the message, so the box's
  // children already carry their texts.
  if (nCode == HC_ACTION && pMsg->message == WM_INITDIALOG) {
    char szClass[16] = {};
    GetClassNameA(pMsg->hwnd, szClass, sizeof szClass);
    // #32770 is the window class of standard dialogs, message boxes among them.
    if (lstrcmpA(szClass, "#32770") == 0) {
      std::string strText;
      EnumChildWindows(pMsg->hwnd, FindText, reinterpret_cast<LPARAM>(&strText));
      Shown().push_back(strText);
      // IDOK becomes the result of the call that opened the box, so its caller goes on as if OK
      // had been pressed.
      EndDialog(pMsg->hwnd, IDOK);
    }
  }
  return CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

}  // namespace

void* OpenModule(const std::string& strPath, std::string* pError) {
  HMODULE h = LoadLibraryA(strPath.c_str());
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
  char buf[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // A return equal to the buffer size means the path was cut short, so it is given up like a
  // failure.
  if (n == 0 || n >= sizeof buf) return ".";
  std::string str(buf, n);
  const size_t slash = str.find_last_of("\\/");
  return slash == std::string::npos ? "." : str.substr(0, slash);
}

const char* ModuleDirFromExecutable() { return "."; }

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

// In text mode the C runtime would turn each "\n" on stdout into "\r\n".
void PrepareStdout() { _setmode(_fileno(stdout), _O_BINARY); }

void PinSessionTimeZone() {
  // In TZ the sign counts hours west of Greenwich, so CST-8 is eight hours ahead of UTC. _tzset
  // makes the C runtime take up the new value.
  _putenv("TZ=CST-8");
  _tzset();
}

unsigned KeyScanCode(unsigned nVirtualKey) { return MapVirtualKeyA(nVirtualKey, 0); }

void WatchMessageBoxes() {
  // Watching twice keeps the one hook. It covers only the calling thread, so boxes opened on other
  // threads are not caught.
  if (g_hHook == nullptr)
    g_hHook = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, nullptr, GetCurrentThreadId());
}

void StopWatchingMessageBoxes() {
  if (g_hHook != nullptr) UnhookWindowsHookEx(g_hHook);
  g_hHook = nullptr;
}

std::vector<std::string> TakeMessageBoxTexts() {
  std::vector<std::string> texts;
  // The swap empties the shared list, so each text is handed out once.
  texts.swap(Shown());
  return texts;
}

std::string Cp950ToUtf8(const std::string& strCp950) {
  std::wstring wide = WideFrom(950, strCp950, MB_ERR_INVALID_CHARS);
  if (wide.empty() && !strCp950.empty()) {
    // Character by character, so that only what CP950 does not define becomes U+FFFD (the
    // system's own fallback would give "?", and native builds give U+FFFD).
    for (size_t i = 0; i < strCp950.size();) {
      const unsigned char c = static_cast<unsigned char>(strCp950[i]);
      // A byte from 0x81 to 0xFE leads a two-byte character, unless it is the last byte of the
      // string.
      const size_t n = c >= 0x81 && c <= 0xFE && i + 1 < strCp950.size() ? 2 : 1;
      std::wstring one = WideFrom(950, strCp950.substr(i, n), MB_ERR_INVALID_CHARS);
      wide += one.empty() ? std::wstring(1, L'\xFFFD') : one;
      // After a failure only one byte is skipped, so the second is read again on its own: 0x81
      // 0x20 gives U+FFFD and then a space.
      i += one.empty() ? 1 : n;
    }
  }
  return WideTo(CP_UTF8, wide, nullptr);
}

bool Utf8ToCp950(const std::string& strUtf8, std::string* pOut) {
  // Settled first, because below an empty result stands for a failed conversion.
  if (strUtf8.empty()) {
    pOut->clear();
    return true;
  }
  std::wstring wide = WideFrom(CP_UTF8, strUtf8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) return false;
  BOOL bLost = FALSE;
  std::string out = WideTo(950, wide, &bLost);
  // bLost is set when a character had to be replaced by the default one. On each false return
  // *pOut keeps its old contents.
  if (bLost || out.empty()) return false;
  *pOut = std::move(out);
  return true;
}

}  // namespace ocohost
