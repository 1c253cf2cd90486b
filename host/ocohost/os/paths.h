// Paths are UTF-8 everywhere inside ocohost. On Windows they reach the file system through the
// wide (UTF-16) API, so that a name outside the ANSI code page (Chinese under an English code
// page, an emoji under any) opens; on POSIX they are the bytes they always were.
#ifndef HOST_OCOHOST_OS_PATHS_H_
#define HOST_OCOHOST_OS_PATHS_H_

#include <stdio.h>

#include <filesystem>
#include <string>

namespace ocohost {

// The path for std::filesystem and the file streams (never std::filesystem::path(str), which
// reads str in the ANSI code page on Windows).
std::filesystem::path FsPath(const std::string& strUtf8);
// The UTF-8 text of path, as FsPath takes it back.
std::string Utf8Path(const std::filesystem::path& path);
// fopen of a UTF-8 path: the stream, or null with errno set.
FILE* OpenFile(const std::string& strUtf8, const char* pszMode);
// What a path names, as far as a reader of its bytes needs to know: a regular file (or a
// directory) ends; a pipe gives its bytes as they come; a device may never end.
enum class FileKind { MISSING, REGULAR, DIRECTORY, PIPE, DEVICE, OTHER };
FileKind KindOfFile(const std::string& strUtf8);
// Standard input as bytes, without newline translation (nothing to do on POSIX).
void StdinAsBytes();
// Up to n bytes from the stream's descriptor, as many as have come (waiting only while none
// has): their count, 0 at the end, below 0 on an error. The stream's own buffer is not used.
long ReadAvailable(FILE* pFile, char* p, size_t n);
// The environment variable's value as UTF-8; "" when it is not set.
std::string EnvironmentText(const std::string& strName);
// The folder where this user's programs keep state that outlives a run: $XDG_STATE_HOME, else
// ~/.local/state (POSIX); %LOCALAPPDATA% (Windows). "" when the environment names none.
std::string UserStateDir();

#ifdef _WIN32
// UTF-16 of a UTF-8 text and back.
std::wstring Widen(const std::string& strUtf8);
std::string Narrow(const std::wstring& wide);
// One argument quoted so that the C runtime's parser (and CommandLineToArgvW) gives it back as
// it is: backslashes before a quote doubled, quotes escaped, the whole quoted when it has blanks.
std::wstring QuoteArgument(const std::wstring& arg);
#endif

}  // namespace ocohost

#endif  // HOST_OCOHOST_OS_PATHS_H_
