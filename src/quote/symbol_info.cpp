#include "src/quote/symbol_info.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>

#include "src/quote/quote_reader.h"

namespace {

// ' ' and \t \n \v \f \r.
bool IsBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// The record's code text up to its first NUL, blanks around it removed.
void TrimmedCode(const QuoteRecord* pQuote, const char** ppCode, size_t* pnCode) {
  const char* pszCode = pQuote->szCode;
  // Codes are short: a walk to the NUL beats a call to memchr.
  const char* pEnd = pszCode;
  const char* const pLimit = pszCode + QUOTE_CODE_LENGTH;
  while (pEnd < pLimit && *pEnd != '\0') ++pEnd;
  while (pszCode < pEnd && IsBlank(*pszCode)) ++pszCode;
  while (pEnd > pszCode && IsBlank(pEnd[-1])) --pEnd;
  *ppCode = pszCode;
  *pnCode = static_cast<size_t>(pEnd - pszCode);
}

unsigned char FoldAscii(unsigned char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

// Whether an id with this code can equal pszID (nLength bytes) ignoring letter case; *pbSame
// (when not null) tells whether the code is the id's head byte for byte.
bool CodeMayName(const char* pCode, size_t nCodeLength, const char* pszID, int nLength,
                 bool* pbSame = nullptr) {
  const int nCode = static_cast<int>(nCodeLength);
  if (nCode == 0 || nCode + 1 >= nLength || pszID[nCode] != '.') return false;
  // Folding every byte matches at least what a comparison that knows trail bytes matches.
  bool bSame = true;
  for (int i = 0; i < nCode; ++i) {
    const unsigned char a = static_cast<unsigned char>(pCode[i]);
    const unsigned char b = static_cast<unsigned char>(pszID[i]);
    if (a == b) continue;
    if (FoldAscii(a) != FoldAscii(b)) return false;
    bSame = false;
  }
  if (pbSame != nullptr) *pbSame = bSame;
  return true;
}

// The record's code text, blanks around it removed, and its exchange's text; false when either is
// missing or empty.
bool RecordSymbolParts(const QuoteRecord* pQuote, const char** ppCode, size_t* pnCode,
                       std::string& strExchange) {
  if (pQuote == nullptr) return false;
  if (CDirectory::instance().FindExchangeCode(pQuote->nExchange, strExchange) != 0) return false;
  TrimmedCode(pQuote, ppCode, pnCode);
  return *pnCode != 0 && !strExchange.empty();
}

// The directory's id of the record's symbol into strID; false when there is none.
bool RecordSymbolID(const QuoteRecord* pQuote, std::string& strID) {
  const char* pCode = nullptr;
  size_t nCode = 0;
  std::string strExchange;
  if (!RecordSymbolParts(pQuote, &pCode, &nCode, strExchange)) return false;
  strID.assign(pCode, nCode);
  strID += '.';
  strID += strExchange;
  return true;
}

// The directory wants a shared pointer to a new CSymbol: one that owns nothing and points at the
// caller's stack serves, since the directory fills the object in place and keeps no copy.
bool FindByID(const std::string& strID, CSymbol* pSymbol) {
  CSymbol found;
  std::shared_ptr<CSymbol> pFound(std::shared_ptr<CSymbol>(), &found);
  if (CDirectory::instance().FindSymbol(pFound, strID) != 0 || !pFound) return false;
  *pSymbol = *pFound;
  return true;
}

// 10^n for n in 0 ... kMaxLadderShift.
int64_t Pow10(int n) {
  static const int64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};
  return kPowers[n];
}

constexpr int kMaxLadderShift = 9;

}  // namespace

bool QuoteFindSymbol(const QuoteRecord* pQuote, CSymbol* pSymbol) {
  std::string strID;
  return RecordSymbolID(pQuote, strID) && FindByID(strID, pSymbol);
}

int QuoteSymbolIDInto(const QuoteRecord* pQuote, char* pBuffer, int nSize) {
  const char* pCode = nullptr;
  size_t nCode = 0;
  std::string strExchange;
  if (!RecordSymbolParts(pQuote, &pCode, &nCode, strExchange)) return 0;
  const size_t nLength = nCode + 1 + strExchange.size();
  if (nSize <= 0 || nLength >= static_cast<size_t>(nSize)) return -1;
  memcpy(pBuffer, pCode, nCode);
  pBuffer[nCode] = '.';
  memcpy(pBuffer + nCode + 1, strExchange.data(), strExchange.size());
  pBuffer[nLength] = '\0';
  return static_cast<int>(nLength);
}

bool QuoteCodeMayName(const QuoteRecord* pQuote, const char* pszID, int nLength) {
  if (pQuote == nullptr || pszID == nullptr) return false;
  const char* pCode = nullptr;
  size_t nCode = 0;
  TrimmedCode(pQuote, &pCode, &nCode);
  return CodeMayName(pCode, nCode, pszID, nLength);
}

bool QuoteIDIfMayName(const QuoteRecord* pQuote, const std::string& strWatched,
                      std::string* pScratch, const std::string** ppID) {
  if (pQuote == nullptr || pScratch == nullptr || ppID == nullptr) return false;
  const char* pszWatched = strWatched.c_str();
  // Mostly the code is the watched id's head byte for byte, no blank at either end: one walk.
  const char* pCode = pQuote->szCode;
  size_t nCode = 0;
  while (nCode < QUOTE_CODE_LENGTH && pCode[nCode] != '\0' && pCode[nCode] == pszWatched[nCode])
    ++nCode;
  bool bSame = nCode > 0 && (nCode == QUOTE_CODE_LENGTH || pCode[nCode] == '\0') &&
               pszWatched[nCode] == '.' && nCode + 1 < strWatched.size() && !IsBlank(pCode[0]) &&
               !IsBlank(pCode[nCode - 1]);
  if (!bSame) {
    TrimmedCode(pQuote, &pCode, &nCode);
    if (!CodeMayName(pCode, nCode, pszWatched, static_cast<int>(strWatched.size()), &bSame))
      return false;
  }
  std::string& strExchange = *pScratch;
  strExchange.clear();
  if (CDirectory::instance().FindExchangeCode(pQuote->nExchange, strExchange) != 0 ||
      strExchange.empty())
    return false;
  // Mostly the record names the watched id in its own bytes: nothing needs to be made.
  const size_t nExchange = strExchange.size();
  if (bSame && nCode + 1 + nExchange == strWatched.size()) {
    const char* pWatched = pszWatched + nCode + 1;
    size_t i = 0;
    while (i < nExchange && strExchange[i] == pWatched[i]) ++i;
    if (i == nExchange) {
      *ppID = &strWatched;
      return true;
    }
  }
  char szHead[QUOTE_CODE_LENGTH + 1];
  memcpy(szHead, pCode, nCode);
  szHead[nCode] = '.';
  strExchange.insert(0, szHead, nCode + 1);
  *ppID = pScratch;
  return true;
}

bool FindSymbolByID(const char* pszID, int nLength, CSymbol* pSymbol) {
  if (pszID == nullptr || nLength <= 0) return false;
  return FindByID(std::string(pszID, static_cast<size_t>(nLength)), pSymbol);
}

bool FindSymbolByID(const std::string& strID, CSymbol* pSymbol) {
  return !strID.empty() && FindByID(strID, pSymbol);
}

CString QuoteSymbolID(const QuoteRecord* pQuote) {
  std::string strID;
  if (!RecordSymbolID(pQuote, strID)) return CString();
  return CString(strID.data(), static_cast<int>(strID.size()));
}

int QuoteExchangeID(const QuoteRecord* pQuote) {
  CSymbol symbol;
  return QuoteFindSymbol(pQuote, &symbol) ? symbol.GetExchangeID() : QUOTE_NO_VALUE;
}

int QuoteSymbolType(const QuoteRecord* pQuote) {
  CSymbol symbol;
  return QuoteFindSymbol(pQuote, &symbol) ? symbol.GetSymbType() : QUOTE_NO_VALUE;
}

int QuoteLotSize(const QuoteRecord* pQuote) {
  // Type 27 lacks the field and is refused, unlike everywhere else.
  if (!HasQuotePart(pQuote) || pQuote->nQuoteType > 26) return QUOTE_NO_VALUE;
  const int nOwn = QuotePartValue(pQuote, 128);
  if (nOwn != QUOTE_NO_VALUE && nOwn != 0) return nOwn;
  CSymbol symbol;
  if (!QuoteFindSymbol(pQuote, &symbol)) return QUOTE_NO_VALUE;
  if (symbol.GetSymbType() == 1 || symbol.GetLotSize() <= 1) return 1;
  const long nLot = symbol.GetLotSize();
  return nLot > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                : static_cast<int>(nLot);
}

namespace {

// What the symbol's ladder says at nRaw: the tick in the ladder's units, and how far the ladder's
// decimals lie from the symbol's (mB, mV: 10^nShift for a positive, 10^-nShift for a negative
// shift).
struct TickFacts {
  int64_t nTick = 1;
  int64_t nDP = 0;
  int64_t nShift = 0;
  int64_t mB = 1;
  int64_t mV = 1;
};

TickFacts TickFactsOf(const CSymbol* pSymbol, int nRaw) {
  TickFacts facts;
  if (pSymbol == nullptr || pSymbol->GetSymbType() == 0) return facts;
  facts.nDP = pSymbol->GetDP();
  const int nSpreadType = pSymbol->GetSpreadType();
  // A number the service cannot take would name another ladder.
  if (nSpreadType == 0 || nSpreadType < std::numeric_limits<short>::min() ||
      nSpreadType > std::numeric_limits<short>::max())
    return facts;
  const std::shared_ptr<const SpreadInfo> pInfo = Spread::GetInfo(static_cast<short>(nSpreadType));
  if (!pInfo) return facts;
  const int64_t nLadderShift = facts.nDP - pInfo->m_nDecimals;
  if (nLadderShift < -kMaxLadderShift || nLadderShift > kMaxLadderShift) return facts;
  facts.nShift = nLadderShift;
  if (nLadderShift > 0) facts.mB = Pow10(static_cast<int>(nLadderShift));
  if (nLadderShift < 0) facts.mV = Pow10(static_cast<int>(-nLadderShift));
  if (pInfo->m_nFixedTick != 0) {
    facts.nTick = pInfo->m_nFixedTick;
    return facts;
  }
  const int64_t nPrice = nRaw * facts.mV;
  for (const SpreadRow& row : pInfo->m_arrRows) {
    if (row.m_nUpper == SPREAD_OPEN_UPPER ||
        (row.m_nLower * facts.mB <= nPrice && nPrice < row.m_nUpper * facts.mB)) {
      facts.nTick = row.m_nTick;
      break;
    }
  }
  return facts;
}

int ShownDecimals(const TickFacts& facts) {
  int nZeros = 0;
  // The zeros of a negative tick are those of its magnitude.
  uint64_t nTick = facts.nTick < 0 ? 0 - static_cast<uint64_t>(facts.nTick) : facts.nTick;
  for (; nTick != 0 && nTick % 10 == 0; nTick /= 10) ++nZeros;
  const int64_t nDecimals = facts.nDP - facts.nShift - nZeros;
  return nDecimals < 0                                 ? 0
         : nDecimals > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                       : static_cast<int>(nDecimals);
}

}  // namespace

int SymbolTickSize(const CSymbol* pSymbol, int nRaw, int* pnDecimals) {
  const TickFacts facts = TickFactsOf(pSymbol, nRaw);
  if (pnDecimals != nullptr) *pnDecimals = ShownDecimals(facts);
  const int64_t nSize = facts.mB * facts.nTick / facts.mV;
  if (nSize < 1) return 1;
  return nSize > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(nSize);
}

int SymbolShownDecimals(const CSymbol* pSymbol, int nRaw) {
  return ShownDecimals(TickFactsOf(pSymbol, nRaw));
}

int QuoteTickSize(const QuoteRecord* pQuote, int nRaw, int* pnDecimals) {
  CSymbol symbol;
  const bool bFound = QuoteFindSymbol(pQuote, &symbol);
  return SymbolTickSize(bFound ? &symbol : nullptr, nRaw, pnDecimals);
}
