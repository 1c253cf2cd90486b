// The symbol directory over the host library's registry.
#include "sdk/directory.h"

#include "host/hostlib/registry.h"

CDirectory& CDirectory::instance() {
  static CDirectory s_directory;
  return s_directory;
}

// Returns 0 when the exchange is known; otherwise -1, with strExchange left as it was.
int CDirectory::FindExchangeCode(int nExchange, std::string& strExchange) {
  const hostkit::KitExchange* pExchange = hostkit::Registry::Instance().FindExchange(nExchange);
  if (pExchange == nullptr) return -1;
  strExchange = pExchange->strCode;
  return 0;
}

int CDirectory::FindSymbol(std::shared_ptr<CSymbol>& pSymbol, const std::string& strID) {
  const hostkit::KitSymbol* pKit = hostkit::Registry::Instance().FindSymbol(strID);
  if (pKit == nullptr) return -1;
  // A caller's object is filled in place, so everyone sharing it sees the new values; only a null
  // pointer gets a new object. An unknown ID has already returned, leaving the pointer and its
  // object unchanged.
  if (!pSymbol) pSymbol = std::make_shared<CSymbol>();
  CSymbol& symbol = *pSymbol;
  symbol.m_nExchangeID = pKit->nExchangeID;
  symbol.m_nSymbType = pKit->nType;
  symbol.m_nSubType = pKit->nSubType;
  symbol.m_nDP = pKit->nDP;
  symbol.m_nSpreadType = pKit->nSpreadType;
  symbol.m_nLotSize = pKit->nLotSize;
  return 0;
}
