#include "src/support/text.h"

CString LoadText(UINT nID) {
  // The wide form and an explicit code page: LoadStringA would follow the system code page.
  const WCHAR* pText = nullptr;
  int nWide = LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&pText), 0);
  if (nWide <= 0 || pText == nullptr) return CString();
  int nBytes = WideCharToMultiByte(950, 0, pText, nWide, nullptr, 0, nullptr, nullptr);
  if (nBytes <= 0) return CString();
  CString str;
  char* pBuf = str.GetBuffer(nBytes);
  WideCharToMultiByte(950, 0, pText, nWide, pBuf, nBytes, nullptr, nullptr);
  str.ReleaseBuffer(nBytes);
  return str;
}
