// What ocohost needs of the operating system beyond the Win32 subset: loading the plug-in module,
// where the program lives, the terminal, the session's time zone, text conversion between CP950
// and UTF-8, and answering the plug-in's message boxes the way a user would (OK).
//
// os_posix.cpp (native, over winlite) and os_win32.cpp implement it; CMake picks one. Used from
// the host's one thread.
#ifndef HOST_OCOHOST_OS_OS_H_
#define HOST_OCOHOST_OS_OS_H_

#include <string>
#include <vector>

namespace ocohost {

// The loaded module, or null with *pError saying why.
void* OpenModule(const std::string& strPath, std::string* pError);
// The exported function pszName of hModule, or null when it has none.
void* ModuleFunction(void* hModule, const char* pszName);
// Unloads hModule; null is a no-op.
void CloseModule(void* hModule);

// The folder of the running executable, without a trailing separator; "." when the system does
// not say.
std::string ExecutableDir();
// Where the build puts shared modules relative to executables: "../lib" or ".".
const char* ModuleDirFromExecutable();

// Whether standard error is a terminal (a person reads it) rather than a file or a pipe.
bool StderrIsTerminal();
// SIGXFSZ ignored, so that a write past a file-size limit fails with EFBIG (nothing on Windows).
void IgnoreFileSizeSignal();
// std::cout as bytes: no newline translation, so UTF-8 passes unchanged to a file or a pipe. On
// a Windows console, std::cout and std::cerr show their UTF-8 as text whatever the console's
// code page.
void PrepareStdout();

// Session times are Taiwan's local times whatever the machine's zone, so that a session plays
// the same everywhere. Call before any time conversion.
void PinSessionTimeZone();

// The scan code that goes with a virtual key in a WM_KEYDOWN's lParam (0 where there is none).
unsigned KeyScanCode(unsigned nVirtualKey);

// From now on every message box of this thread is recorded and closed with OK.
void WatchMessageBoxes();
// Message boxes show and wait for the user again; texts already recorded stay to be taken.
void StopWatchingMessageBoxes();
// The texts (UTF-8) of the message boxes shown since the last call.
std::vector<std::string> TakeMessageBoxTexts();
// Whether TakeMessageBoxTexts has any to give: a replay asks after every call of the plug-in.
bool MessageBoxTextsWaiting();

// UTF-8 of a CP950 text; a byte sequence CP950 does not define shows as U+FFFD.
std::string Cp950ToUtf8(const std::string& strCp950);
// The CP950 bytes of a UTF-8 text; false when a character has no CP950 form.
bool Utf8ToCp950(const std::string& strUtf8, std::string* pOut);

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_OS_H_
