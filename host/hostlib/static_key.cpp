/*
 * Answers a stock key's name and trading windows from the Registry, logging each question before
 * the lookup so that unanswered ones are counted as well. Keys are resolved by FindSymbolByKey, so
 * both key forms work, and the log keeps the form that was given.
 */
#include "sdk/static_key.h"

#include <string>

#include "host/hostlib/registry.h"
#include "host/hostlib/static_key.h"
#include "host/hostlib/text.h"

namespace hostkit {

KitCallLog& StaticKeyCalls() {
  static KitCallLog s_calls;
  return s_calls;
}

}  // namespace hostkit

BOOL CStaticKey::GetName(CString& strName) const {
  hostkit::StaticKeyCalls().Record("GetName", {hostkit::Bytes(m_strKey)});
  const hostkit::KitSymbol* pSymbol = hostkit::FindSymbolByKey(hostkit::Bytes(m_strKey));
  // A symbol without a name fails like an unknown key, and strName is left untouched.
  if (pSymbol == nullptr || pSymbol->strName.empty()) return FALSE;
  strName = hostkit::ToCString(pSymbol->strName);
  return TRUE;
}

int CStaticKey::GetDefaultTradeTime(int nIndex) const {
  hostkit::StaticKeyCalls().Record("GetDefaultTradeTime",
                                   {hostkit::Bytes(m_strKey), std::to_string(nIndex)});
  const hostkit::KitSymbol* pSymbol = hostkit::FindSymbolByKey(hostkit::Bytes(m_strKey));
  // The range check guards the four-entry array. A window in range but unset also gives -1, so
  // callers cannot tell the cases apart.
  if (pSymbol == nullptr || nIndex < 0 || nIndex > 3) return -1;
  return pSymbol->arrWindows[nIndex];
}
