// Native: dlopen, /proc/self/exe, iconv, and winlite's message-box hook.
#include "host/ocohost/os/os.h"

#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <windows.h>

#include "winlite/testing.h"

namespace ocohost {

namespace {

// The one list that the message-box hook fills and TakeMessageBoxTexts empties, built on first
// use.
std::vector<std::string>& Shown() {
  static std::vector<std::string> texts;
  return texts;
}

// Converts with cd, which its caller keeps open; an invalid or incomplete sequence gives pszBad
// and skips one byte when pszBad is set, else fails.
bool Convert(iconv_t cd, const std::string& strIn, const char* pszBad, std::string* pOut) {
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The callers reuse one descriptor for all their calls, so any shift state left by an earlier
  // text is reset first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buf[256];
  char* pIn = const_cast<char*>(strIn.data());
  size_t nIn = strIn.size();
  bool bOk = true;
  // iconv moves pIn and nIn past what it has converted. E2BIG only means that the 256-byte buffer
  // is full, so the loop goes round again for the rest.
  while (nIn > 0) {
    char* pOutBuf = buf;
    size_t nOut = sizeof buf;
    const size_t r = iconv(cd, &pIn, &nIn, &pOutBuf, &nOut);
    out.append(buf, pOutBuf - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      if (pszBad == nullptr) {
        bOk = false;
        break;
      }
      // For "A\xA4" the first call converts the A and stops at the incomplete lead byte. That byte
      // becomes pszBad and is skipped, which ends the loop.
      out += pszBad;
      ++pIn;
      --nIn;
    }
  }
  if (bOk) *pOut = std::move(out);
  return bOk;
}

}  // namespace

void* OpenModule(const std::string& strPath, std::string* pError) {
  // RTLD_NOW makes an unresolved symbol fail here, with a message, rather than at a later call.
  // RTLD_LOCAL keeps the module's symbols from resolving those of modules loaded afterwards.
  void* h = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr && pError != nullptr) {
    const char* psz = dlerror();
    *pError = psz != nullptr ? psz : "dlopen failed";
  }
  return h;
}

void* ModuleFunction(void* hModule, const char* pszName) { return dlsym(hModule, pszName); }

void CloseModule(void* hModule) {
  if (hModule != nullptr) dlclose(hModule);
}

std::string ExecutableDir() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string str(buf, static_cast<size_t>(n));
  const size_t slash = str.rfind('/');
  // "/opt/bin/ocohost" gives "/opt/bin", while "/ocohost" keeps its slash and gives "/".
  return slash == std::string::npos ? "." : str.substr(0, slash == 0 ? 1 : slash);
}

const char* ModuleDirFromExecutable() { return "../lib"; }

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void PrepareStdout() {}

// A POSIX zone string: glibc and msvcrt both read it, without tzdata.
void PinSessionTimeZone() {
  // POSIX counts offsets westward, so -8 means eight hours ahead of UTC.
  setenv("TZ", "CST-8", 1);
  tzset();
}

unsigned KeyScanCode(unsigned) { return 0; }

void WatchMessageBoxes() {
  winlite::testing::SetMessageBoxHook([](const winlite::testing::MessageBoxCall& call) {
    // The box's text arrives in CP950 and is stored as UTF-8. The returned IDOK is the answer to
    // the box.
    Shown().push_back(Cp950ToUtf8(call.text));
    return IDOK;
  });
}

void StopWatchingMessageBoxes() { winlite::testing::SetMessageBoxHook(nullptr); }

std::vector<std::string> TakeMessageBoxTexts() {
  std::vector<std::string> texts;
  // The swap leaves the shared list empty, so each text is handed out once.
  texts.swap(Shown());
  return texts;
}

bool MessageBoxTextsWaiting() { return !Shown().empty(); }

std::string Cp950ToUtf8(const std::string& strCp950) {
  std::string out;
  static const iconv_t cd = iconv_open("UTF-8", "CP950");
  // With a replacement given, Convert fails only if the descriptor could not be opened. The bytes
  // then come back unconverted.
  if (!Convert(cd, strCp950, "\xEF\xBF\xBD", &out)) return strCp950;
  return out;
}

bool Utf8ToCp950(const std::string& strUtf8, std::string* pOut) {
  static const iconv_t cd = iconv_open("CP950", "UTF-8");
  // Without a replacement the first character that cannot be converted fails the call, and *pOut
  // keeps its old value.
  return Convert(cd, strUtf8, nullptr, pOut);
}

}  // namespace ocohost
