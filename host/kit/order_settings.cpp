/*
 * Keeps the prepared order's text as a CString and counts each request for it, including one that
 * passes a null pRet.
 */
#include "host/kit/order_settings.h"

#include "host/kit/host_objects.h"

namespace hostkit {

KitOrderSettings::KitOrderSettings(const std::string& strText) : m_strText(ToCString(strText)) {}

CString* KitOrderSettings::GetOrderText(CString* pRet) {
  ++m_nTextRequests;
  if (pRet != nullptr) *pRet = m_strText;
  return pRet;
}

void KitOrderSettings::SetOrderText(const std::string& strText) { m_strText = ToCString(strText); }

}  // namespace hostkit
