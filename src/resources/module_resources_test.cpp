// The built module's own resources, read back the way Windows tools and hosts read them: its
// version block, the language every resource is tagged with, and each string of the table loaded
// from the DLL to its CP950 bytes, whatever the user's language.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "src/resources/expected_strings.h"

namespace {

const WORD kTaiwan = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);

// The plug-in beside this program.
std::wstring ModulePath() {
  wchar_t sz[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, sz, MAX_PATH);
  std::wstring path(sz, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"kaTradeRule_Tarsel_OCO.dll";
}

std::string Utf8(const wchar_t* psz, int n) {
  if (n <= 0) return std::string();
  std::string out(WideCharToMultiByte(CP_UTF8, 0, psz, n, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, psz, n, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

class ModuleResources : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hModule = LoadLibraryExW(ModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m_hModule, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
  }

  HMODULE m_hModule = nullptr;
};

TEST_F(ModuleResources, VersionReadsBack) {
  const std::wstring path = ModulePath();
  DWORD dwHandle = 0;
  const DWORD nSize = GetFileVersionInfoSizeW(path.c_str(), &dwHandle);
  ASSERT_GT(nSize, 0u) << GetLastError();
  std::vector<char> block(nSize);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, nSize, block.data()));

  VS_FIXEDFILEINFO* pFixed = nullptr;
  UINT nLen = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&pFixed), &nLen));
  EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(pFixed->dwFileVersionMS, 0x00010000u);  // 1.0.0.0
  EXPECT_EQ(pFixed->dwFileVersionLS, 0u);
  EXPECT_EQ(pFixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(pFixed->dwProductVersionLS, 0u);
  EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  WORD* pTranslation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&pTranslation), &nLen));
  ASSERT_EQ(nLen, 4u);
  EXPECT_EQ(pTranslation[0], kTaiwan);
  EXPECT_EQ(pTranslation[1], 1200);  // the texts are stored as UTF-16

  const struct {
    const wchar_t* pszName;
    const char* pszValue;  // UTF-8
  } kValues[] = {
      {L"FileVersion", "1.00"},
      {L"ProductVersion", "1.00"},
      {L"ProductName", "OCO"},
      {L"InternalName", "kaTradeRule_Tarsel_OCO"},
      {L"OriginalFilename", "kaTradeRule_Tarsel_OCO.dll"},
      {L"FileDescription", "OCO 二擇一觸價下單規則"},
  };
  for (const auto& value : kValues) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040404B0\\") + value.pszName;
    wchar_t* pszText = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&pszText), &nLen))
        << Utf8(value.pszName, lstrlenW(value.pszName));
    EXPECT_EQ(Utf8(pszText, lstrlenW(pszText)), value.pszValue);
  }
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam) {
  reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(wLanguage);
  return TRUE;
}

TEST_F(ModuleResources, EveryResourceIsTaggedTraditionalChineseTaiwan) {
  // String blocks hold 16 ids each: 5001-5118 lie in blocks 313 to 320.
  const UINT kBitmap = 2, kString = 6, kVersion = 16;  // RT_BITMAP, RT_STRING, RT_VERSION
  std::vector<std::pair<UINT, UINT>> resources = {{kBitmap, 5131}, {kVersion, 1}};
  for (UINT nBlock = 5001 / 16 + 1; nBlock <= 5118 / 16 + 1; ++nBlock) {
    resources.push_back({kString, nBlock});
  }
  for (const auto& resource : resources) {
    std::vector<WORD> languages;
    EnumResourceLanguagesW(m_hModule, MAKEINTRESOURCEW(resource.first),
                           MAKEINTRESOURCEW(resource.second), AddLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<WORD>{kTaiwan})
        << "type " << resource.first << " id " << resource.second;
  }
}

// Run once under code page 950 and once under an English user language: the strings load from
// the one language the module has, and the framework's conversion gives the same bytes.
TEST_F(ModuleResources, EveryStringLoadsItsCp950Bytes) {
  ASSERT_EQ(AllStrings().size(), 63u);
  for (const ExpectedString& e : AllStrings()) {
    const wchar_t* pszText = nullptr;
    const int n = LoadStringW(m_hModule, e.nID, reinterpret_cast<LPWSTR>(&pszText), 0);
    ASSERT_GT(n, 0) << "id " << e.nID;
    std::string bytes(WideCharToMultiByte(950, 0, pszText, n, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(950, 0, pszText, n, &bytes[0], static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    EXPECT_EQ(bytes, e.bytes) << "id " << e.nID;
  }
}

}  // namespace
