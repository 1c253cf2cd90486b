// The order settings as the task copies them, fills orders from them and puts them into words.
#include <stddef.h>

#include "sdk/static_key.h"
#include "src/module/module_state.h"
#include "src/task/check_price.h"
#include "src/task/task_strings.h"
#include "src/support/text.h"

namespace {

// Pairs a code with the string resource that words it. The code is an int, so that letters such as
// 'B' and plain numbers such as 24 fit the same tables.
struct CodeWord {
  int nCode;
  UINT nID;
};

const CodeWord kSideWords[] = {{'B', IDS_SIDE_BUY}, {'S', IDS_SIDE_SELL}};

// Several codes share a word: 1, 3, 5 and 7 read as margin, 2, 4, 6 and 8 as short. A code such as
// 10 has none, and the description then goes on with the side.
const CodeWord kTradeKindWords[] = {
    {0, IDS_OT_CASH},   {1, IDS_OT_MARGIN},    {3, IDS_OT_MARGIN}, {5, IDS_OT_MARGIN},
    {7, IDS_OT_MARGIN}, {2, IDS_OT_SHORT},     {4, IDS_OT_SHORT},  {6, IDS_OT_SHORT},
    {8, IDS_OT_SHORT},  {9, IDS_OT_DAY_TRADE},
};

const CodeWord kTimeInForceWords[] = {
    {'R', IDS_COND_ROD}, {'F', IDS_COND_FOK}, {'I', IDS_COND_IOC}};

// Price type 0 depends on m_eWPT and is worded by the caller.
const CodeWord kPriceTypeWords[] = {
    {1, IDS_PT_LIMIT_UP}, {2, IDS_PT_LIMIT_DOWN}, {3, IDS_PT_FLAT},
    {4, IDS_PT_MARKET},   {5, IDS_COND_IOC},      {24, IDS_PT_RANGE_MARKET},
};

const CodeWord kPositionWords[] = {
    {0, IDS_POS_OPEN}, {1, IDS_POS_CLOSE}, {2, IDS_POS_AUTO}, {3, IDS_POS_DAY_TRADE}};

// The word of nCode in the table, "" for a code without one. Loads from the current module.
template <size_t N>
CString WordOf(const CodeWord (&table)[N], int nCode) {
  for (const CodeWord& entry : table) {
    if (entry.nCode == nCode) return LoadText(entry.nID);
  }
  return CString();
}

// "***" for a secret that is set, "" for one that is not: the log shows whether, not what.
CString Masked(const CString& str) { return str.IsEmpty() ? CString() : CString("***"); }

}  // namespace

// Takes the caller's settings into the task's own record, which FillOrder and GetOrderDescription
// read later. With a null argument or no record it returns 0, with nothing copied or logged.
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
  // Volumes are held in base units here; TradeVolDivide turns them into lots, so 5000 with a lot
  // of 1000 becomes 5.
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
  // The masked temporaries live until this call ends, so the pointers taken from them stay valid
  // while the text is formatted.
  strTexts.Format(
      "m_strAccSSID:%s m_strTradeID:%s m_strAccUI:%s m_strTradeKEY:%s m_strProdID:%s "
      "m_strProdName:%s m_strProdID2:%s m_strProdName2:%s",
      Masked(d.m_strAccSSID).GetString(), d.m_strTradeID.GetString(), d.m_strAccUI.GetString(),
      Masked(d.m_strTradeKEY).GetString(), d.m_strProdID.GetString(), d.m_strProdName.GetString(),
      d.m_strProdID2.GetString(), d.m_strProdName2.GetString());
  CString strVolumes;
  strVolumes.Format("m_nVol:%d m_nVolDivide:%d m_nInterval:%d m_nSpread:%d m_fPrice:%.4f", d.m_nVol,
                    d.m_nVolDivide, d.m_nInterval, d.m_nSpread, d.m_fPrice);
  // The pieces go in as arguments and not as the format, so a percent sign in a product name is
  // printed and not interpreted.
  LogTask(1, "CopySettingData TradeData %s%s%s", strInts.GetString(), strTexts.GetString(),
          strVolumes.GetString());
  return 1;
}

// Volume, send time and batch are left to the caller, as TradeVolDivide sets them. RestoreOrders
// passes a base price of 0.0 and afterwards puts the stored price over the one worked out here.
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
  // m_eWPT, m_nSpread and m_fPrice are not copied into the order; GetOrderPrice turns them into
  // this one price.
  pOrder->m_fOrderPrice = GetOrderPrice(fBasePrice);
  // Tested after the copying, so an order refused in the error state is filled all the same; the
  // caller must heed the 0.
  if (m_pStatus == nullptr || m_pStatus->m_nStatus == TASK_ERROR) return 0;
  return 1;
}

CString CkaTradeRule_Tarsel_OCOCheckPrice::GetSymbolDisplayName(CString strKey) {
  CString strName;
  CStaticKey key(strKey);
  key.GetName(strName);
  CString strResult;
  // Only the part before the first dot goes between the brackets: for "2330.TW" p is 4 and the
  // code shown is 2330.
  const int p = strKey.Find('.');
  if (p < 0) {
    strResult = strKey;
  } else {
    strResult = strName + "(" + strKey.Left(p) + ")";
  }
  strResult.Trim();
  return strResult;
}

// Words come from two sources: side, kind, condition, price type, volume and position from the
// arguments, but limit price, tick spread, m_eWPT and unit from the held settings. The two must
// describe the same order.
CString CkaTradeRule_Tarsel_OCOCheckPrice::GetOrderDescription(CString strProdID, int nType,
                                                               int nTT, int nBS, int nCond, int nOT,
                                                               int nPT, int nVol, int nOffset) {
  (void)nTT;
  if (m_pTradeData == nullptr) return CString();
  // Must stand before the first LoadText: it makes this module's resources current, and the
  // earlier state returns when the method ends.
  AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
  const TradeData& d = *m_pTradeData;

  const CString strSide = WordOf(kSideWords, nBS);

  CString strPrice;
  if (nPT == 0) {
    if (d.m_eWPT == 0) {
      strPrice = LoadText(IDS_PT_LIMIT) + " ";
      if (m_pHostService != nullptr) strPrice += m_pHostService->PriceToText(d.m_fPrice);
    } else if (d.m_eWPT == 1) {
      strPrice.Format("%s %d %s", LoadText(IDS_PT_CHASE).GetString(), d.m_nSpread,
                      LoadText(IDS_TICKS).GetString());
    }
  } else {
    strPrice = WordOf(kPriceTypeWords, nPT);
  }

  CString strUnit;
  // Without a host or a unit service the unit stays empty, and a volume of 3 reads "3 ".
  IUnitService* pUnits = m_pHostService == nullptr ? nullptr : m_pHostService->GetUnitService();
  if (pUnits != nullptr) strUnit = pUnits->GetUnitWord(d.m_eType, d.m_eTT, strProdID, 0);

  CString strCategory;
  CString strPosition;
  CString strTimeInForce;
  // Type 0 shows the condition inside the category, types 4 and 5 not at all, and the remaining
  // known types on a line of its own with the position.
  switch (nType) {
    case 0:
      strCategory = WordOf(kTradeKindWords, nOT) + strSide + WordOf(kTimeInForceWords, nCond);
      break;
    case 4:
    case 5:
      strCategory = WordOf(kTradeKindWords, nOT) + strSide;
      break;
    case 1:
    case 2:
    case 3:
    case 6:
      strCategory = strSide;
      strPosition = WordOf(kPositionWords, nOffset);
      strTimeInForce = WordOf(kTimeInForceWords, nCond);
      break;
    default:
      break;
  }
  CString strVolume;
  if (nType >= 0 && nType <= 6) strVolume.Format("%d %s", nVol, strUnit.GetString());

  CString strText;
  strText.Format(LoadText(IDS_DESCRIPTION), strCategory.GetString(), strPrice.GetString(),
                 strVolume.GetString());
  // One word without the other is dropped too: position 3 with a condition of ' ' adds no line.
  if (!strPosition.IsEmpty() && !strTimeInForce.IsEmpty()) {
    strText.AppendFormat(LoadText(IDS_POSITION_LINE), strPosition.GetString(),
                         strTimeInForce.GetString());
  }
  return strText;
}
