// win32: ocohost on a console of its own, as a user starts it from cmd.exe. The console holds
// characters, not bytes: what is read back from its screen is what the user sees.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n = static_cast<int>(wide.size());
  std::string out(WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &out[0], static_cast<int>(out.size()), nullptr,
                      nullptr);
  return out;
}

// The screen's rows, trailing blanks dropped.
std::vector<std::string> ScreenRows(HANDLE hConsole) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  std::vector<std::string> rows;
  if (!GetConsoleScreenBufferInfo(hConsole, &info)) return rows;
  std::wstring row(info.dwSize.X, L' ');
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD n = 0;
    ReadConsoleOutputCharacterW(hConsole, &row[0], info.dwSize.X, COORD{0, y}, &n);
    std::wstring text = row.substr(0, n);
    text.erase(text.find_last_not_of(L' ') + 1);
    rows.push_back(Utf8(text));
  }
  return rows;
}

bool AnyRowHas(const std::vector<std::string>& rows, const std::string& strPart) {
  for (const std::string& row : rows) {
    if (row.find(strPart) != std::string::npos) return true;
  }
  return false;
}

TEST(ConsoleTest, TimelineShowsItsChineseTexts) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE hConsole = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hConsole, INVALID_HANDLE_VALUE);
  SetConsoleScreenBufferSize(hConsole, COORD{160, 200});

  // The bundled default session, found by ocohost itself from where it lies.
  const std::string strExe = ExecutableDir() + "\\ocohost.exe";
  std::string strCommand = "\"" + strExe + "\" --no-progress";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = hConsole;
  si.hStdError = hConsole;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(strExe.c_str(), &strCommand[0], nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &si, &pi))
      << GetLastError();
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
  DWORD dwCode = 1;
  GetExitCodeProcess(pi.hProcess, &dwCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  const std::vector<std::string> rows = ScreenRows(hConsole);
  CloseHandle(hConsole);
  FreeConsole();
  std::string strScreen;
  for (const std::string& row : rows) {
    if (!row.empty()) strScreen += row + "\n";
  }
  EXPECT_EQ(dwCode, 0u) << strScreen;
  EXPECT_TRUE(AnyRowHas(rows, "洗價中 | OCO | 直接下單")) << strScreen;
  EXPECT_TRUE(AnyRowHas(rows, "condition 現價 ≧ 101.5 或 現價 ≦ 96")) << strScreen;
  EXPECT_TRUE(AnyRowHas(rows, "status   送單中 (1 -> 4)")) << strScreen;
  EXPECT_TRUE(AnyRowHas(rows, "status   已完成 (4 -> 8)")) << strScreen;
}

// The console is written in pieces; a character whose bytes straddle two pieces still shows as
// one character.
TEST(ConsoleTest, ACharacterSplitBetweenWritesShowsWhole) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  std::streambuf* pOut = std::cout.rdbuf();
  std::streambuf* pErr = std::cerr.rdbuf();
  PrepareStdout();
  // Enough ASCII before it that the first character's bytes fall on every offset of a piece.
  for (int nLead = 0; nLead < 600; nLead += 101) {
    std::cout << std::string(nLead % 150, 'x') << "送單中" << std::string(nLead / 150, 'y') << "\n";
  }
  std::cout << std::string(509, '-') << "已完成\n" << std::flush;
  std::cerr << "\xE9\x8C"
            << "\xAF錯誤單\n"
            << std::flush;
  HANDLE hConsole = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::vector<std::string> rows = ScreenRows(hConsole);
  std::cout.rdbuf(pOut);
  std::cerr.rdbuf(pErr);
  FreeConsole();

  std::string strScreen;
  int nWhole = 0;
  for (const std::string& row : rows) {
    strScreen += row + "\n";
    if (row.find("送單中") != std::string::npos) ++nWhole;
  }
  EXPECT_EQ(nWhole, 6) << strScreen;
  EXPECT_NE(strScreen.find("已完成"), std::string::npos) << strScreen;
  EXPECT_NE(strScreen.find("錯錯誤單"), std::string::npos) << strScreen;
  EXPECT_EQ(strScreen.find("\xEF\xBF\xBD"), std::string::npos) << strScreen;  // no U+FFFD
}

}  // namespace
}  // namespace ocohost
