// CStaticKey: the host's stock-key service, asked for a symbol's name and its trading windows.
//
// Made on the stack from a symbol key for one question and then dropped; it holds nothing but the
// key. The answers come from the host's own symbol data.
#ifndef OCO_SDK_STATIC_KEY_H_
#define OCO_SDK_STATIC_KEY_H_

#include <windows.h>

#include "platform/afx/afx.h"

class CStaticKey {
 public:
  explicit CStaticKey(const CString& strKey) : m_strKey(strKey) {}

  // Fills strName with the symbol's name and returns TRUE; returns FALSE and leaves strName
  // untouched when the host has no name for the key.
  BOOL GetName(CString& strName) const;

  // Trading window nIndex (0 to 3) as start * 10000 + end, both HHMM, or -1 for no window.
  int GetDefaultTradeTime(int nIndex) const;

 private:
  CString m_strKey;
};

#endif  // OCO_SDK_STATIC_KEY_H_
