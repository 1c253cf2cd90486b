// The host's objects as the plug-in sees them: the rule host, its services, the log, the unit
// service, the order host, and the order-settings object the host prepares for every new task.
//
// Every interface lists its operations in the host's slot order. Slots the plug-in never calls are
// declared as Reserved<N>() so the positions of the others stay right; an implementation fills them
// with anything. The plug-in never deletes or reference-counts these objects: the host keeps them
// alive while a rule object or task holds them, hence the protected non-virtual destructors.
// All calls happen on the host's user-interface thread.
#ifndef OCO_SDK_HOST_SERVICES_H_
#define OCO_SDK_HOST_SERVICES_H_

#include <windows.h>

#include "platform/afx/afx.h"
#include "sdk/layout_check.h"
#include "sdk/order_codes.h"

class CWnd;
class CZedodoOrder;
class IHostService;
class IHostLog;
class IUnitService;
class IOrderHost;

// The pHost of GetTradeRule. The plug-in asks for both objects once, when the rule is attached
// (IkaTradeRuleDlg::Init), and keeps the answers for the rule and its tasks.
class IRuleHost {
 public:
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  virtual IHostService* GetHostService() = 0;  // 7; may be null
  virtual IOrderHost* GetOrderHost() = 0;      // 8; may be null

 protected:
  ~IRuleHost() {}
};

class IHostService {
 public:
  virtual IUnitService* GetUnitService() = 0;  // 1; may be null
  virtual IHostLog* GetLog() = 0;              // 2; may be null
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  // 6: true with strKey filled, or false.
  virtual bool MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                                CString& strKey) = 0;
  // 7: true with both parts filled, or false.
  virtual bool SplitKey(const CString& strKey, CString& strFirst, CString& strSecond) = 0;
  // 8: the price one tick above (bUp 1) or below (bUp 0) fPrice. The plug-in steps one call a
  // tick and stops at an answer equal to fPrice (a price limit) or one that is not finite.
  virtual double GetNextTickPrice(CString strProdID, CString strProdID2, int bUp,
                                  double fPrice) = 0;
  virtual void Reserved9() = 0;
  // 10: pText receives the price as text. The plug-in reads the text, a number, and not the
  // result.
  virtual double GetSymbolPrice(const char* pszProdID, CString* pText) = 0;
  // 11: the result is the spread's price; the plug-in does not read *pText.
  virtual double GetSpreadPrice(const char* pszProdID, const char* pszProdID2, int eBS1, int eBS2,
                                int eTT, CString* pText) = 0;
  virtual void Reserved12() = 0;
  virtual CString PriceToText(double fPrice) = 0;  // 13: as the host shows prices
  virtual void Reserved14() = 0;
  virtual void Reserved15() = 0;
  virtual void Reserved16() = 0;
  virtual void Reserved17() = 0;
  virtual void Reserved18() = 0;
  virtual void Reserved19() = 0;
  virtual void Reserved20() = 0;
  virtual int IsValidNumber(CString strText) = 0;  // 21; nonzero: acceptable
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  virtual void Reserved24() = 0;
  // 25: the symbol the user chose, starting from strStart: *pKey its key, *pDisplay the text to
  // show for it. *pKey holds strStart on entry; an empty *pKey means nothing was chosen (the
  // plug-in keeps the text typed), and an empty *pDisplay shows the key.
  virtual void SearchSymbol(CWnd* pPanel, CString strStart, CString* pKey, CString* pDisplay) = 0;
  virtual void Reserved26() = 0;
  virtual void Reserved27() = 0;
  virtual void Reserved28() = 0;
  virtual void Reserved29() = 0;
  // 30 to 32: nonzero when the comparison holds, as the host compares prices.
  virtual int PriceEqual(double fA, double fB) = 0;         // 30: fA == fB
  virtual int PriceGreaterEqual(double fA, double fB) = 0;  // 31: fA >= fB
  virtual int PriceLessEqual(double fA, double fB) = 0;     // 32: fA <= fB

 protected:
  ~IHostService() {}
};

class IHostLog {
 public:
  // 1: levels 1 and 2; the host does not keep pText.
  virtual void Write(int nLevel, CString* pText) = 0;

 protected:
  ~IHostLog() {}
};

class IUnitService {
 public:
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  // 5: volume units per lot. The plug-in takes an answer below 1 for a product it cannot order:
  // a firing then makes no order and puts the task in error.
  virtual int GetUnitSize(int eType, int eTT, CString strProdID) = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  // 8: the word for one lot; the plug-in always passes 0 last.
  virtual CString GetUnitWord(int eType, int eTT, CString strProdID, int nReserved) = 0;

 protected:
  ~IUnitService() {}
};

class IOrderHost {
 public:
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  // 5: a colour of the host's palette; the plug-in asks for 4, its panel's background.
  virtual COLORREF GetColor(int nIndex) = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9() = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void Reserved13() = 0;
  virtual void Reserved14() = 0;
  virtual void Reserved15() = 0;
  virtual void Reserved16() = 0;
  virtual void Reserved17() = 0;
  virtual void Reserved18() = 0;
  virtual void Reserved19() = 0;
  virtual void Reserved20() = 0;
  virtual void Reserved21() = 0;
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  // 24: sends the orders in list order. The list and the orders belong to the caller and are
  // destroyed on return, so the host copies whatever it keeps. The plug-in ignores the result.
  virtual int SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) = 0;

 protected:
  ~IOrderHost() {}
};

// The order the user prepared in the host's order window, handed to MakeTask. The plug-in reads
// the fields in place, so they are part of the layout: after the vtable pointer comes one 32-bit
// word of the host's, then the fields in the order and widths of TradeData.
class COrderSettings {
 public:
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  // 3: stores the order's text in *pRet and returns pRet.
  virtual CString* GetOrderText(CString* pRet) = 0;

  // The order's text, through GetOrderText.
  CString OrderText() {
    CString str;
    GetOrderText(&str);
    return str;
  }

  int m_nReserved = 0;
  int m_eType = order_code::kNoProductType;
  int m_eTT = 999;
  int m_eBS = order_code::kNoSide;
  int m_eBS1 = order_code::kNoSide;
  int m_eBS2 = order_code::kNoSide;
  int m_eOT = order_code::kCash;
  int m_ePT = order_code::kLimit;
  int m_eWPT = order_code::kFixedPrice;
  int m_eOffset = order_code::kNoPosition;
  int m_eCond = order_code::kNoTimeInForce;
  CString m_strAccSSID;
  CString m_strTradeID;
  CString m_strAccUI;
  CString m_strTradeKEY;
  CString m_strProdID;
  CString m_strProdName;
  CString m_strProdID2;
  CString m_strProdName2;
  int m_nVol = 0;
  int m_nVolDivide = 0;
  int m_nInterval = 0;
  double m_fPrice = 0.0;
  int m_nSpread = 0;

 protected:
  ~COrderSettings() {}
};

#if OCO_SDK_LAYOUT_32
OCO_SDK_OFFSETOF_BEGIN
OCO_SDK_CHECK_SIZE(COrderSettings, 112);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_nReserved, 4);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eType, 8);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eTT, 12);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eBS, 16);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eBS1, 20);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eBS2, 24);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eOT, 28);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_ePT, 32);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eWPT, 36);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eOffset, 40);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_eCond, 44);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strAccSSID, 48);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strTradeID, 52);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strAccUI, 56);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strTradeKEY, 60);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strProdID, 64);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strProdName, 68);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strProdID2, 72);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_strProdName2, 76);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_nVol, 80);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_nVolDivide, 84);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_nInterval, 88);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_fPrice, 96);
OCO_SDK_CHECK_OFFSET(COrderSettings, m_nSpread, 104);
OCO_SDK_OFFSETOF_END
#endif

#endif  // OCO_SDK_HOST_SERVICES_H_
