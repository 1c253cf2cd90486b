// CZedodoOrder: one order of a fired condition, in the layout the host reads during SendOrders.
//
// The task owns every order it makes and deletes it through the virtual destructor as soon as the
// host has been handed it or the order is dropped; the host copies what it keeps.
#ifndef OCO_SDK_ORDER_H_
#define OCO_SDK_ORDER_H_

#include "platform/afx/afx.h"
#include "sdk/layout_check.h"
#include "sdk/order_codes.h"

class CZedodoOrder {
 public:
  // The host gives m_nReserved a meaning of its own; zero keeps it from seeing stale heap bytes.
  CZedodoOrder()
      : m_nReserved(0),
        m_eType(order_code::kNoProductType),
        m_eTT(999),
        m_eBS(order_code::kNoSide),
        m_eBS1(order_code::kNoSide),
        m_eBS2(order_code::kNoSide),
        m_eOT(order_code::kCash),
        m_ePT(order_code::kLimit),
        m_eOffset(order_code::kNoPosition),
        m_eCond(order_code::kNoTimeInForce),
        m_nOrderVol(0),
        m_tSendTime(0),
        m_fOrderPrice(0.0) {}
  virtual ~CZedodoOrder() {}

  int m_nReserved;
  int m_eType;
  int m_eTT;
  int m_eBS;
  int m_eBS1;
  int m_eBS2;
  int m_eOT;
  int m_ePT;
  int m_eOffset;
  int m_eCond;
  CString m_strAccSSID;
  CString m_strTradeID;
  CString m_strAccUI;
  CString m_strTradeKEY;
  CString m_strProdID;
  CString m_strProdName;
  CString m_strProdID2;
  CString m_strProdName2;
  int m_nOrderVol;  // lots
  __time64_t m_tSendTime;
  double m_fOrderPrice;
  CString m_strBatch;
};

#if OCO_SDK_LAYOUT_32
OCO_SDK_OFFSETOF_BEGIN
OCO_SDK_CHECK_SIZE(CZedodoOrder, 104);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_nReserved, 4);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eType, 8);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eTT, 12);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eBS, 16);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eBS1, 20);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eBS2, 24);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eOT, 28);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_ePT, 32);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eOffset, 36);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_eCond, 40);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strAccSSID, 44);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strTradeID, 48);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strAccUI, 52);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strTradeKEY, 56);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strProdID, 60);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strProdName, 64);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strProdID2, 68);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strProdName2, 72);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_nOrderVol, 76);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_tSendTime, 80);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_fOrderPrice, 88);
OCO_SDK_CHECK_OFFSET(CZedodoOrder, m_strBatch, 96);
OCO_SDK_OFFSETOF_END
#endif

#endif  // OCO_SDK_ORDER_H_
