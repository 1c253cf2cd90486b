/*
 * Plays the trading host in memory: log, units, keys, prices, symbol search and order sending,
 * answered from the Registry and from values set beforehand. Service methods build their argument
 * texts only while recording is on, then look for a set or registered answer and fall back to a
 * default. Tick and single-symbol price lookups first resolve the key to the symbol's id, so both
 * key forms reach one entry. KitHostService and KitRuleHost start out pointing at parts they own.
 */
#include "host/kit/host_objects.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/hostlib/registry.h"
#include "sdk/order_codes.h"

namespace hostkit {

namespace {

// Absorbs binary rounding in the price comparisons: 0.1 + 0.2 differs from 0.3 by about 5.6e-17
// and still counts as equal.
const double kPriceTolerance = 1e-7;

std::string Num(long long n) { return std::to_string(n); }

std::string Price(double f) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%.4f", f);
  return sz;
}

// The fewest decimals that show the price, at most four.
std::string ShortPrice(double f) {
  // Four decimals are always printed, so the point stops the stripping before the whole part: 100
  // goes from "100.0000" to "100." to "100", and 25.5 ends as "25.5".
  std::string str = Price(f);
  while (!str.empty() && str.back() == '0') str.pop_back();
  if (!str.empty() && str.back() == '.') str.pop_back();
  // A tiny negative such as -0.00001 prints as "-0.0000" and is stripped to "-0".
  if (str == "-0") str = "0";
  return str;
}

std::string FixedPrice(double f, int nDecimals) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%.*f", nDecimals, f);
  return sz;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

// The tick, in ladder units, that moves from nUnits in the given direction.
long long LadderTick(const KitLadder& ladder, long long nUnits, bool bUp) {
  if (ladder.nFixedTick != 0) return ladder.nFixedTick;
  // With a tick of 0 the caller returns the price merely rounded to the ladder's decimals.
  if (ladder.rows.empty()) return 0;
  for (const KitLadderRow& row : ladder.rows) {
    // Going down from a row's lower bound takes the tick of the row below it.
    const bool bIn = bUp ? (row.nLower <= nUnits && nUnits < row.nUpper)
                         : (row.nLower < nUnits && nUnits <= row.nUpper);
    // With rows 0 to 10000 by 5 and 10000 upwards by 10, the price 10000 goes up by 10 and down by
    // 5.
    if (bIn) return row.nTick;
  }
  // Units below the first row take its tick, which relies on the rows being in rising order.
  return nUnits < ladder.rows.front().nLower ? ladder.rows.front().nTick : ladder.rows.back().nTick;
}

}  // namespace

// KitHostLog

void KitHostLog::Write(int nLevel, CString* pText) {
  // A null text still adds a line, an empty one, so the number of lines matches the number of
  // writes.
  m_lines.push_back(KitLogLine{nLevel, pText == nullptr ? std::string() : Bytes(*pText)});
}

int KitHostLog::CountContaining(const std::string& strPart) const {
  int n = 0;
  for (const KitLogLine& line : m_lines) {
    n += line.strText.find(strPart) != std::string::npos ? 1 : 0;
  }
  return n;
}

// An empty log gives a default line, since back() on an empty vector is undefined.
KitLogLine KitHostLog::Last() const { return m_lines.empty() ? KitLogLine() : m_lines.back(); }

// KitUnitService

KitUnitService::KitUnitService() : m_other{1, ""} {
  // Built once and shared by every service, so constructing one copies a pointer and not the
  // table. It is const because a change in place would reach all of them.
  static const std::shared_ptr<const std::map<int, Unit>> s_pUsual = [] {
    auto pTable = std::make_shared<std::map<int, Unit>>();
    const std::string strSheet = "\xB1\x69";  // 張
    const std::string strLot = "\xA4\x66";    // 口
    for (int eType : {order_code::kStock, order_code::kSecurities4, order_code::kSecurities5,
                      order_code::kFuture, order_code::kOption, order_code::kOptionSpread,
                      order_code::kTwoLeg}) {
      // The size picks the word: types with 1000 get the first one, types with 1 the second.
      const int nLotSize = DefaultLotSize(eType);
      (*pTable)[eType] = Unit{nLotSize, nLotSize == 1000 ? strSheet : strLot};
    }
    return pTable;
  }();
  m_pTable = s_pUsual;
}

int KitUnitService::DefaultLotSize(int eType) {
  return eType == order_code::kStock || eType == order_code::kSecurities4 ||
                 eType == order_code::kSecurities5
             ? 1000
             : 1;
}

// A type without an entry gets m_other, size 1 and no word. The reference may not outlive the next
// SetUnit, which replaces the table.
const KitUnitService::Unit& KitUnitService::UnitOf(int eType) const {
  auto it = m_pTable->find(eType);
  return it == m_pTable->end() ? m_other : it->second;
}

void KitUnitService::SetUnit(int eType, int nLotSize, const std::string& strWord) {
  // Copies before changing, because other services may share the table; only this one sees the new
  // unit.
  auto pTable = std::make_shared<std::map<int, Unit>>(*m_pTable);
  (*pTable)[eType] = Unit{nLotSize, strWord};
  m_pTable = std::move(pTable);
}

int KitUnitService::GetUnitSize(int eType, int eTT, CString strProdID) {
  if (Recording()) Record("GetUnitSize", {Num(eType), Num(eTT), Bytes(strProdID)});
  // A size set for the product wins over its type's. The text must match exactly; the "@" form is
  // not resolved here.
  if (m_pSymbolLots) {
    const auto it = m_pSymbolLots->find(Bytes(strProdID));
    if (it != m_pSymbolLots->end()) return it->second;
  }
  return UnitOf(eType).nLotSize;
}

CString KitUnitService::GetUnitWord(int eType, int eTT, CString strProdID, int nReserved) {
  if (Recording()) Record("GetUnitWord", {Num(eType), Num(eTT), Bytes(strProdID), Num(nReserved)});
  return ToCString(UnitOf(eType).strWord);
}

// KitHostService

KitHostService::KitHostService() : m_pLog(&m_log), m_pUnits(&m_units) {}

IUnitService* KitHostService::GetUnitService() {
  if (Recording()) Record("GetUnitService");
  return m_pUnits;
}

IHostLog* KitHostService::GetLog() { return m_pLog; }

bool KitHostService::MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                                      CString& strKey) {
  if (Recording()) Record("MakeKeyFromParts", {Bytes(strFirst), Bytes(strSecond)});
  // A refusal leaves strKey as it was.
  if (m_bRefuseKeys || strFirst.IsEmpty() || strSecond.IsEmpty()) return false;
  strKey = strFirst + "." + strSecond;
  return true;
}

bool KitHostService::SplitKey(const CString& strKey, CString& strFirst, CString& strSecond) {
  if (Recording()) Record("SplitKey", {Bytes(strKey)});
  // The last point divides, so "A.B.TW" gives "A.B" and "TW". No point, or one at either end, is
  // refused with both outputs untouched.
  const int p = strKey.ReverseFind('.');
  if (p <= 0 || p == strKey.GetLength() - 1) return false;
  strFirst = strKey.Left(p);
  strSecond = strKey.Mid(p + 1);
  return true;
}

// Moves the price by one tick of its symbol's ladder, then holds it within the limits set for that
// symbol. The second product id is only recorded.
double KitHostService::GetNextTickPrice(CString strProdID, CString strProdID2, int bUp,
                                        double fPrice) {
  if (Recording())
    Record("GetNextTickPrice", {Bytes(strProdID), Bytes(strProdID2), Num(bUp), Price(fPrice)});
  const std::string strID = Bytes(strProdID);
  double fNext = fPrice;
  const KitSymbol* pSymbol = FindSymbolByKey(strID);
  const KitLadder* pLadder =
      pSymbol == nullptr
          ? nullptr
          : Registry::Instance().FindLadder(static_cast<short>(pSymbol->nSpreadType));
  // Without a ladder, or for an infinity or NaN, which llround cannot turn into units, the price
  // goes on to the limits unmoved.
  if (pLadder != nullptr && std::isfinite(fPrice)) {
    const double fScale = std::pow(10.0, pLadder->nDecimals);
    // Rounded, not cut off: 0.29 * 100 comes out just under 29. With two decimals and a tick of 5,
    // 25.55 is 2555 units, and one step up gives 2560, or 25.6.
    const long long nUnits = std::llround(fPrice * fScale);
    const long long nTick = LadderTick(*pLadder, nUnits, bUp != 0);
    fNext = static_cast<double>(bUp != 0 ? nUnits + nTick : nUnits - nTick) / fScale;
  }
  // Looked up under the resolved id, so "2330@TW" finds limits set for "2330.TW"; a key the
  // Registry lacks is tried as given.
  auto it = m_limits.find(pSymbol != nullptr ? pSymbol->strID : strID);
  if (it != m_limits.end()) {
    if (fNext > it->second.second) fNext = it->second.second;
    if (fNext < it->second.first) fNext = it->second.first;
  }
  return fNext;
}

double KitHostService::GetSymbolPrice(const char* pszProdID, CString* pText) {
  const std::string strID = pszProdID == nullptr ? std::string() : pszProdID;
  if (Recording()) Record("GetSymbolPrice", {strID});
  const KitSymbol* pSymbol = FindSymbolByKey(strID);
  auto it = m_prices.find(pSymbol != nullptr ? pSymbol->strID : strID);
  if (it == m_prices.end()) {
    // The empty text tells a missing price from one set to 0.
    if (pText != nullptr) pText->Empty();
    return 0.0;
  }
  // A known symbol shows exactly nDP decimals, 25.5 as "25.50" for 2; an id the Registry lacks
  // shows the shortest form, "25.5".
  if (pText != nullptr) {
    *pText = ToCString(pSymbol != nullptr ? FixedPrice(it->second, pSymbol->nDP)
                                          : ShortPrice(it->second));
  }
  return it->second;
}

double KitHostService::GetSpreadPrice(const char* pszProdID, const char* pszProdID2, int eBS1,
                                      int eBS2, int eTT, CString* pText) {
  const std::string strID = pszProdID == nullptr ? std::string() : pszProdID;
  const std::string strID2 = pszProdID2 == nullptr ? std::string() : pszProdID2;
  if (Recording()) Record("GetSpreadPrice", {strID, strID2, Num(eBS1), Num(eBS2), Num(eTT)});
  // The pair is matched as given and in order, so the same two ids swapped are another entry.
  // Sides and eTT do not affect the price.
  auto it = m_spreadPrices.find({strID, strID2});
  const double fPrice = it == m_spreadPrices.end() ? 0.0 : it->second;
  if (pText != nullptr) {
    *pText = it == m_spreadPrices.end() ? CString() : ToCString(ShortPrice(fPrice));
  }
  return fPrice;
}

CString KitHostService::PriceToText(double fPrice) {
  if (Recording()) Record("PriceToText", {Price(fPrice)});
  return ToCString(m_nPriceDecimals < 0 ? ShortPrice(fPrice)
                                        : FixedPrice(fPrice, m_nPriceDecimals));
}

int KitHostService::IsValidNumber(CString strText) {
  if (Recording()) Record("IsValidNumber", {Bytes(strText)});
  const char* p = strText.GetString();
  const char* pEnd = p + strText.GetLength();
  // One leading minus is accepted; a plus or a space fails in the loop.
  if (p < pEnd && *p == '-') ++p;
  int nDigits = 0;
  int nPoints = 0;
  for (; p < pEnd; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++nDigits;
    } else if (*p == '.' && nPoints == 0) {
      ++nPoints;
    } else {
      return 0;
    }
  }
  // At least one digit is needed: "", "-" and "." fail, while "5." and ".5" pass.
  return nDigits > 0 ? 1 : 0;
}

void KitHostService::SearchSymbol(CWnd* pPanel, CString strStart, CString* pKey,
                                  CString* pDisplay) {
  (void)pPanel;
  if (Recording()) Record("SearchSymbol", {Bytes(strStart)});
  std::string strKey;
  std::string strDisplay;
  // A prepared answer is given for any text, even an empty one, and the Registry is not searched.
  if (m_searchAnswer) {
    strKey = m_searchAnswer->first;
    strDisplay = m_searchAnswer->second;
  } else {
    const std::string strWanted = Bytes(strStart);
    // Empty text, like a search without a match, leaves both outputs as the caller had them.
    if (strWanted.empty()) return;
    // The map runs in id order, so when symbols share a code the lowest id is found.
    for (const auto& entry : Registry::Instance().Symbols()) {
      const KitSymbol& symbol = entry.second;
      if (EqualNoCase(symbol.strID, strWanted) || EqualNoCase(symbol.strCode, strWanted)) {
        strKey = symbol.strID;
        strDisplay = symbol.strCode + " " + symbol.strName;
        break;
      }
    }
    if (strKey.empty()) return;
  }
  if (pKey != nullptr) *pKey = ToCString(strKey);
  if (pDisplay != nullptr) *pDisplay = ToCString(strDisplay);
}

int KitHostService::PriceEqual(double fA, double fB) {
  if (Recording()) Record("PriceEqual", {Price(fA), Price(fB)});
  return std::fabs(fA - fB) <= kPriceTolerance ? 1 : 0;
}

int KitHostService::PriceGreaterEqual(double fA, double fB) {
  if (Recording()) Record("PriceGreaterEqual", {Price(fA), Price(fB)});
  // Values just under fB pass as well: 99.99999999 counts as at least 100.
  return fA >= fB - kPriceTolerance ? 1 : 0;
}

int KitHostService::PriceLessEqual(double fA, double fB) {
  if (Recording()) Record("PriceLessEqual", {Price(fA), Price(fB)});
  return fA <= fB + kPriceTolerance ? 1 : 0;
}

// Stored under the text as given, while GetNextTickPrice looks under the resolved id: for a
// registered symbol pass the "." form, or the limits are not found. The same holds for
// SetSymbolPrice.
void KitHostService::SetPriceLimits(const std::string& strID, double fLow, double fHigh) {
  m_limits[strID] = {fLow, fHigh};
}

void KitHostService::SetSymbolPrice(const std::string& strID, double fPrice) {
  m_prices[strID] = fPrice;
}

void KitHostService::SetSpreadPrice(const std::string& strID, const std::string& strID2,
                                    double fPrice) {
  m_spreadPrices[{strID, strID2}] = fPrice;
}

void KitHostService::SetPriceDecimalsOf(const std::string& strID) {
  const KitSymbol* pSymbol = FindSymbolByKey(strID);
  // The decimals are taken once, at this call. For an unknown symbol -1 puts PriceToText back to
  // the shortest form.
  m_nPriceDecimals = pSymbol == nullptr ? -1 : pSymbol->nDP;
}

void KitHostService::SetSearchAnswer(const std::string& strKey, const std::string& strDisplay) {
  m_searchAnswer = std::make_pair(strKey, strDisplay);
}

// KitOrderHost

COLORREF KitOrderHost::GetColor(int nIndex) {
  if (Recording()) Record("GetColor", {Num(nIndex)});
  auto it = m_colors.find(nIndex);
  return it == m_colors.end() ? RGB(240, 240, 240) : it->second;
}

int KitOrderHost::SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) {
  // -1 records a null array, apart from 0 for an empty one.
  if (Recording()) Record("SendOrders", {Num(pOrders == nullptr ? -1 : pOrders->GetSize())});
  KitSentBatch batch;
  if (pOrders != nullptr) {
    // Counts null slots too: three slots with one null give nEntries 3 but two orders.
    batch.nEntries = static_cast<int>(pOrders->GetSize());
    for (INT_PTR i = 0; i < pOrders->GetSize(); ++i) {
      // Copied by value, so the record does not depend on how long the caller's order objects
      // live.
      if (CZedodoOrder* pOrder = pOrders->GetAt(i)) batch.orders.push_back(*pOrder);
    }
  }
  m_sent.push_back(std::move(batch));
  // Runs after the batch is stored, so the callback already finds it in AllOrders. It gets the
  // caller's own array, which may be null.
  if (m_onSend) m_onSend(pOrders);
  return 1;
}

// Joins the batches in the order they were sent; null slots were dropped when sending.
std::vector<CZedodoOrder> KitOrderHost::AllOrders() const {
  std::vector<CZedodoOrder> all;
  for (const KitSentBatch& batch : m_sent) {
    all.insert(all.end(), batch.orders.begin(), batch.orders.end());
  }
  return all;
}

// KitRuleHost

KitRuleHost::KitRuleHost() : m_pService(&m_service), m_pOrderHost(&m_orderHost) {}

}  // namespace hostkit
