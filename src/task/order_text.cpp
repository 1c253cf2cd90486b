// The order settings as the task copies them, fills orders from them and puts them into words.
#include <stddef.h>

#include "sdk/order_codes.h"
#include "sdk/static_key.h"
#include "src/module/module_state.h"
#include "src/task/check_price.h"
#include "src/rule/oco_ids.h"
#include "src/support/text.h"

namespace {

using namespace order_code;

// Pairs an order code with the id of a string resource. The text is loaded when it is needed, so
// the tables can be constant and hold no language.
struct CodeWord {
  int nCode;
  UINT nID;
};

const CodeWord kSideWords[] = {{kBuy, IDS_SIDE_BUY}, {kSell, IDS_SIDE_SELL}};

// Several codes share a word: kMargin, kMargin3, kMargin5 and kMargin7 all read as IDS_OT_MARGIN,
// so the code cannot be recovered from the description.
const CodeWord kTradeKindWords[] = {
    {kCash, IDS_OT_CASH},          {kMargin, IDS_OT_MARGIN},  {kMargin3, IDS_OT_MARGIN},
    {kMargin5, IDS_OT_MARGIN},     {kMargin7, IDS_OT_MARGIN}, {kShort, IDS_OT_SHORT},
    {kShort4, IDS_OT_SHORT},       {kShort6, IDS_OT_SHORT},   {kShort8, IDS_OT_SHORT},
    {kDayTrade, IDS_OT_DAY_TRADE},
};

const CodeWord kTimeInForceWords[] = {
    {kROD, IDS_COND_ROD}, {kFOK, IDS_COND_FOK}, {kIOC, IDS_COND_IOC}};

// kLimit depends on m_eWPT and is worded by the caller.
const CodeWord kPriceTypeWords[] = {
    {kLimitUp, IDS_PT_LIMIT_UP}, {kLimitDown, IDS_PT_LIMIT_DOWN},
    {kFlat, IDS_PT_FLAT},        {kMarket, IDS_PT_MARKET},
    {kIOCPrice, IDS_COND_IOC},   {kRangeMarket, IDS_PT_RANGE_MARKET},
};

// A position code missing here does more than leave out a word: GetOrderDescription then drops its
// whole second line.
const CodeWord kPositionWords[] = {{kOpen, IDS_POS_OPEN},
                                   {kClose, IDS_POS_CLOSE},
                                   {kAutoPosition, IDS_POS_AUTO},
                                   {kDayTradePosition, IDS_POS_DAY_TRADE}};

// The word of nCode in the table, "" for a code without one. Loads from the current module.
template <size_t N>
CString WordOf(const CodeWord (&table)[N], int nCode) {
  // The first match wins, so a code should stand only once in a table.
  for (const CodeWord& entry : table) {
    if (entry.nCode == nCode) return LoadText(entry.nID);
  }
  return CString();
}

// "***" for a secret that is set, "" for one that is not: the log shows whether, not what.
CString Masked(const CString& str) { return str.IsEmpty() ? CString() : CString("***"); }

}  // namespace

// Copies field by field, without checking any value, and then logs the copy. A field added to the
// settings has to be added here, in the log formats and, if orders need it, in FillOrder. With
// null settings or no trade data it returns 0 and changes nothing.
int CkaTradeRule_Tarsel_OCOCheckPrice::CopySettingData(COrderSettings* pSettings) {
  if (pSettings == nullptr || m_pTradeData == nullptr) return 0;
  TradeData& d = *m_pTradeData;
  d.m_eType = pSettings->m_eType;
  d.m_eTT = pSettings->m_eTT;
  d.m_eBS = pSettings->m_eBS;
  d.m_eBS1 = pSettings->m_eBS1;
  d.m_eBS2 = pSettings->m_eBS2;
  d.m_eOT = pSettings->m_eOT;
  d.m_ePT = pSettings->m_ePT;
  d.m_eWPT = pSettings->m_eWPT;
  d.m_eOffset = pSettings->m_eOffset;
  d.m_eCond = pSettings->m_eCond;
  d.m_strAccSSID = pSettings->m_strAccSSID;
  d.m_strTradeID = pSettings->m_strTradeID;
  d.m_strAccUI = pSettings->m_strAccUI;
  d.m_strTradeKEY = pSettings->m_strTradeKEY;
  d.m_strProdID = pSettings->m_strProdID;
  d.m_strProdName = pSettings->m_strProdName;
  d.m_strProdID2 = pSettings->m_strProdID2;
  d.m_strProdName2 = pSettings->m_strProdName2;
  d.m_nVol = pSettings->m_nVol;
  d.m_nVolDivide = pSettings->m_nVolDivide;
  d.m_nInterval = pSettings->m_nInterval;
  d.m_nSpread = pSettings->m_nSpread;
  d.m_fPrice = pSettings->m_fPrice;

  CString strInts;
  strInts.Format(
      "m_eType:%d m_eTT:%d m_eBS:%d m_eBS1:%d m_eBS2:%d m_eOT:%d m_ePT:%d m_eWPT:%d "
      "m_eOffset:%d m_eCond:%d",
      d.m_eType, d.m_eTT, d.m_eBS, d.m_eBS1, d.m_eBS2, d.m_eOT, d.m_ePT, d.m_eWPT, d.m_eOffset,
      d.m_eCond);
  CString strTexts;
  // The masked strings are temporaries that live until the end of this statement, so their
  // pointers are valid during the call. Keeping such a pointer in a variable beforehand would
  // leave it dangling.
  strTexts.Format(
      "m_strAccSSID:%s m_strTradeID:%s m_strAccUI:%s m_strTradeKEY:%s m_strProdID:%s "
      "m_strProdName:%s m_strProdID2:%s m_strProdName2:%s",
      Masked(d.m_strAccSSID).GetString(), d.m_strTradeID.GetString(), d.m_strAccUI.GetString(),
      Masked(d.m_strTradeKEY).GetString(), d.m_strProdID.GetString(), d.m_strProdName.GetString(),
      d.m_strProdID2.GetString(), d.m_strProdName2.GetString());
  CString strVolumes;
  // Four decimals, so a price of 101.5 is logged as 101.5000.
  strVolumes.Format("m_nVol:%d m_nVolDivide:%d m_nInterval:%d m_nSpread:%d m_fPrice:%.4f", d.m_nVol,
                    d.m_nVolDivide, d.m_nInterval, d.m_nSpread, d.m_fPrice);
  // The three parts are passed as arguments and not as the format, so a '%' in a product name is
  // logged as it is.
  LogTask(1, "CopySettingData TradeData %s%s%s", strInts.GetString(), strTexts.GetString(),
          strVolumes.GetString());
  return 1;
}

// Fills an order from the copied settings, with the price worked out from fBasePrice. It does not
// set m_nOrderVol, which is left to the caller, and m_eWPT and m_nSpread stay in the trade data.
int CkaTradeRule_Tarsel_OCOCheckPrice::FillOrder(CZedodoOrder* pOrder, double fBasePrice) {
  if (pOrder == nullptr || m_pTradeData == nullptr) return 0;
  const TradeData& d = *m_pTradeData;
  pOrder->m_eType = d.m_eType;
  pOrder->m_eTT = d.m_eTT;
  pOrder->m_eBS = d.m_eBS;
  pOrder->m_eBS1 = d.m_eBS1;
  pOrder->m_eBS2 = d.m_eBS2;
  pOrder->m_eOT = d.m_eOT;
  pOrder->m_ePT = d.m_ePT;
  pOrder->m_eOffset = d.m_eOffset;
  pOrder->m_eCond = d.m_eCond;
  pOrder->m_strAccSSID = d.m_strAccSSID;
  pOrder->m_strTradeID = d.m_strTradeID;
  pOrder->m_strAccUI = d.m_strAccUI;
  pOrder->m_strTradeKEY = d.m_strTradeKEY;
  pOrder->m_strProdID = d.m_strProdID;
  pOrder->m_strProdName = d.m_strProdName;
  pOrder->m_strProdID2 = d.m_strProdID2;
  pOrder->m_strProdName2 = d.m_strProdName2;
  pOrder->m_fOrderPrice = GetOrderPrice(fBasePrice);
  // Looked at after the price, so an error status set by then also counts. The order's fields are
  // already written at this point, so a caller has to go by the result and not by the contents of
  // the order.
  if (m_pStatus == nullptr || m_pStatus->m_nStatus == TASK_ERROR) return 0;
  return 1;
}

// "2330.TW" with the name 台積電 gives "台積電(2330)": the dot is at 4, and the four characters before
// it are kept. Without a name the result is "(2330)". A key without a dot is returned as it is,
// trimmed, and the name is not used.
CString CkaTradeRule_Tarsel_OCOCheckPrice::GetSymbolDisplayName(CString strKey) {
  CString strName;
  CStaticKey key(strKey);
  key.GetName(strName);
  CString strResult;
  const int p = strKey.Find('.');
  if (p < 0) {
    strResult = strKey;
  } else {
    strResult = strName + "(" + strKey.Left(p) + ")";
  }
  strResult.Trim();
  return strResult;
}

// Mixes two sources: side, price type, volume and the other codes come from the arguments, while
// the price, the tick count and the type used for the unit come from m_pTradeData. The arguments
// should therefore describe an order of this same task. Without trade data the text is empty.
CString CkaTradeRule_Tarsel_OCOCheckPrice::GetOrderDescription(CString strProdID, int nType,
                                                               int nTT, int nBS, int nCond, int nOT,
                                                               int nPT, int nVol, int nOffset) {
  (void)nTT;
  if (m_pTradeData == nullptr) return CString();
  // Must stand before the first word is loaded: it makes this module's resources the current ones,
  // where the host's could be searched otherwise. The former state returns when the function ends.
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  const TradeData& d = *m_pTradeData;

  const CString strSide = WordOf(kSideWords, nBS);

  CString strPrice;
  // A limit price has two wordings, a fixed price or a number of ticks from the market. With any
  // other m_eWPT the price part stays empty, and without a host service the fixed price is left
  // out after its word.
  if (nPT == kLimit) {
    if (d.m_eWPT == kFixedPrice) {
      strPrice = LoadText(IDS_PT_LIMIT) + " ";
      if (m_pHostService != nullptr) strPrice += m_pHostService->PriceToText(d.m_fPrice);
    } else if (d.m_eWPT == kMarketTicks) {
      strPrice.Format("%s %d %s", LoadText(IDS_PT_CHASE).GetString(), d.m_nSpread,
                      LoadText(IDS_TICKS).GetString());
    }
  } else {
    strPrice = WordOf(kPriceTypeWords, nPT);
  }

  CString strUnit;
  IUnitService* pUnits = m_pHostService == nullptr ? nullptr : m_pHostService->GetUnitService();
  // Without a unit service the unit is empty and the volume keeps only its number and the space
  // after it.
  if (pUnits != nullptr) strUnit = pUnits->GetUnitWord(d.m_eType, d.m_eTT, strProdID, 0);

  CString strCategory;
  CString strPosition;
  CString strTimeInForce;
  // Stock puts trade kind, side and time in force into one phrase. Futures and options name only
  // the side there and keep position and time in force for the second line.
  switch (nType) {
    case kStock:
      strCategory = WordOf(kTradeKindWords, nOT) + strSide + WordOf(kTimeInForceWords, nCond);
      break;
    case kSecurities4:
    case kSecurities5:
      strCategory = WordOf(kTradeKindWords, nOT) + strSide;
      break;
    case kFuture:
    case kOption:
    case kOptionSpread:
    case kTwoLeg:
      strCategory = strSide;
      strPosition = WordOf(kPositionWords, nOffset);
      strTimeInForce = WordOf(kTimeInForceWords, nCond);
      break;
    default:
      break;
  }
  CString strVolume;
  // A range check, so it relies on the product types being numbered without gaps from kStock to
  // kLastProductType. For a type outside it the volume stays empty.
  if (nType >= kStock && nType <= kLastProductType)
    strVolume.Format("%d %s", nVol, strUnit.GetString());

  CString strText;
  // The resource text is the format, so every translation has to keep three string places in the
  // order category, price, volume.
  strText.Format(LoadText(IDS_DESCRIPTION), strCategory.GetString(), strPrice.GetString(),
                 strVolume.GetString());
  // Both words are required: with an unknown position code, a known time in force is left out too.
  // Stock never gets this line, as its position stays empty.
  if (!strPosition.IsEmpty() && !strTimeInForce.IsEmpty()) {
    strText.AppendFormat(LoadText(IDS_POSITION_LINE), strPosition.GetString(),
                         strTimeInForce.GetString());
  }
  return strText;
}
