// The sample's host library: the 12 functions of sdk/host_library.h over a table of its own (one
// exchange, one tick ladder, one symbol: those of the bundled default session). A workstation
// answers the same questions from its symbol database. Built as libhostlib.dll into the sample's
// own folder: the plug-in imports these functions from a DLL of that name, whichever the loader
// finds first, so it must never land beside the package's ocohost.exe.
//
// Besides the 12 it exports SampleIsSubscribed for the sample host: which symbols the plug-in's
// tasks listen to, as a workstation's quote proxy knows it. Every function is exported (mingw:
// --export-all-symbols), the class members included.
#include <string.h>

#include <map>
#include <string>

#include "sdk/host_library.h"

namespace {

struct Symbol {
  const char* pszCode;
  const char* pszExchange;  // the text of the exchange's numeric code below
  const char* pszName;      // CP950
  int nType;                // 0 would read as unknown
  int nDP;                  // raw prices are in units of 10^-nDP
  int nSpreadType;          // the tick ladder
  long nLotSize;            // units a lot
  int arrWindows[4];        // HHMM * 10000 + HHMM, -1: none
};

const int kExchangeCode = 1;  // QuoteRecord::nExchange of "TW"
const char kExchangeText[] = "TW";
const int kTwseLadder = 1;

const Symbol kSymbols[] = {
    {"8888",
     "TW",
     "\xA5\xDC\xBD\x64\xB9\x71\xA4\x6C" /* 示範電子 */,
     2,
     2,
     kTwseLadder,
     1000,
     {9001330, -1, -1, -1}},
};

// A key "code.exchange" or "code@exchange", as the plug-in passes them.
const Symbol* FindByKey(const char* pszKey) {
  if (pszKey == nullptr) return nullptr;
  for (const Symbol& symbol : kSymbols) {
    const size_t nCode = strlen(symbol.pszCode);
    if (strncmp(pszKey, symbol.pszCode, nCode) == 0 &&
        (pszKey[nCode] == '.' || pszKey[nCode] == '@') &&
        strcmp(pszKey + nCode + 1, symbol.pszExchange) == 0) {
      return &symbol;
    }
  }
  return nullptr;
}

// A handle is one holder's subscriptions to one symbol.
struct Handle {
  const Symbol* pSymbol;
  int nQuotes;
  int nTicks;
};

std::map<const Symbol*, int>& Listeners() {
  static std::map<const Symbol*, int> s_listeners;
  return s_listeners;
}

Handle* Live(HSYMBOL hSymbol) { return static_cast<Handle*>(hSymbol); }

int Listen(HSYMBOL hSymbol, int* pnCount, int nDelta) {
  Handle* p = Live(hSymbol);
  if (p == nullptr || (nDelta < 0 && *pnCount == 0)) return 0;
  *pnCount += nDelta;
  Listeners()[p->pSymbol] += nDelta;
  return 1;
}

}  // namespace

extern "C" {

HSYMBOL LxGetSymbol(const char* pszKey) {
  const Symbol* pSymbol = FindByKey(pszKey);
  return pSymbol == nullptr ? nullptr : new Handle{pSymbol, 0, 0};
}

int LxSymbolAddQuote(HSYMBOL hSymbol, int) {
  return hSymbol == nullptr ? 0 : Listen(hSymbol, &Live(hSymbol)->nQuotes, 1);
}

int LxSymbolAddTick(HSYMBOL hSymbol, int, int, int) {
  return hSymbol == nullptr ? 0 : Listen(hSymbol, &Live(hSymbol)->nTicks, 1);
}

int LxSymbolRemoveQuote(HSYMBOL hSymbol, int) {
  return hSymbol == nullptr ? 0 : Listen(hSymbol, &Live(hSymbol)->nQuotes, -1);
}

int LxSymbolRemoveTick(HSYMBOL hSymbol, int, int) {
  return hSymbol == nullptr ? 0 : Listen(hSymbol, &Live(hSymbol)->nTicks, -1);
}

int LxReleaseSymbol(HSYMBOL hSymbol) {
  Handle* p = Live(hSymbol);
  if (p == nullptr) return 0;
  // Subscriptions left open end with the handle.
  Listeners()[p->pSymbol] -= p->nQuotes + p->nTicks;
  delete p;
  return 1;
}

// Nonzero while some task listens to the symbol of id "code.exchange".
int SampleIsSubscribed(const char* pszID) {
  const Symbol* pSymbol = FindByKey(pszID);
  return pSymbol != nullptr && Listeners()[pSymbol] > 0 ? 1 : 0;
}

}  // extern "C"

CDirectory& CDirectory::instance() {
  static CDirectory s_directory;
  return s_directory;
}

int CDirectory::FindExchangeCode(int nExchange, std::string& strExchange) {
  if (nExchange != kExchangeCode) return -1;
  strExchange = kExchangeText;
  return 0;
}

int CDirectory::FindSymbol(std::shared_ptr<CSymbol>& pSymbol, const std::string& strID) {
  const Symbol* pFound = strID.find('.') == std::string::npos ? nullptr : FindByKey(strID.c_str());
  if (pFound == nullptr) return -1;
  if (!pSymbol) pSymbol = std::make_shared<CSymbol>();
  pSymbol->m_nExchangeID = kExchangeCode;
  pSymbol->m_nSymbType = pFound->nType;
  pSymbol->m_nSubType = 0;
  pSymbol->m_nDP = pFound->nDP;
  pSymbol->m_nSpreadType = pFound->nSpreadType;
  pSymbol->m_nLotSize = pFound->nLotSize;
  return 0;
}

std::shared_ptr<const SpreadInfo> Spread::GetInfo(short nSpreadType) {
  // The Taiwan stock exchange's ladder in hundredths: 0.01 below 10, 0.05 below 50, 0.1 below
  // 100, 0.5 below 500, 1 below 1000, 5 from there on.
  static const std::shared_ptr<const SpreadInfo> s_twse = [] {
    auto p = std::make_shared<SpreadInfo>();
    memset(p.get(), 0, sizeof(SpreadInfo));
    p->m_nDecimals = 2;
    const SpreadRow rows[] = {{0, 1000, 1, 0},         {1000, 5000, 5, 0},
                              {5000, 10000, 10, 0},    {10000, 50000, 50, 0},
                              {50000, 100000, 100, 0}, {100000, SPREAD_OPEN_UPPER, 500, 0}};
    memcpy(p->m_arrRows, rows, sizeof rows);
    return p;
  }();
  return nSpreadType == kTwseLadder ? s_twse : nullptr;
}

BOOL CStaticKey::GetName(CString& strName) const {
  const Symbol* pSymbol = FindByKey(m_strKey.GetString());
  if (pSymbol == nullptr) return FALSE;
  strName = pSymbol->pszName;
  return TRUE;
}

int CStaticKey::GetDefaultTradeTime(int nIndex) const {
  const Symbol* pSymbol = FindByKey(m_strKey.GetString());
  return pSymbol == nullptr || nIndex < 0 || nIndex > 3 ? -1 : pSymbol->arrWindows[nIndex];
}
