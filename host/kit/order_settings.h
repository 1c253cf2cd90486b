// The host's order-settings object: the order the user prepared in the host's order window, as
// MakeTask hands it to the plug-in. The fields (and their "not set" defaults) are those of the
// SDK's COrderSettings, which the plug-in reads in place; this class adds the order's text and a
// count of how often the plug-in asked for it.
#ifndef HOST_KIT_ORDER_SETTINGS_H_
#define HOST_KIT_ORDER_SETTINGS_H_

#include <string>

#include "platform/afx/afx.h"
#include "sdk/host_services.h"

namespace hostkit {

class KitOrderSettings : public COrderSettings {
 public:
  KitOrderSettings() = default;
  // strText as CP950 bytes.
  explicit KitOrderSettings(const std::string& strText);
  KitOrderSettings(const KitOrderSettings&) = default;
  KitOrderSettings& operator=(const KitOrderSettings&) = default;
  ~KitOrderSettings() = default;

  void Reserved1() override {}
  void Reserved2() override {}
  // Stores the order's text in *pRet (nothing for null) and returns pRet; every call counts.
  CString* GetOrderText(CString* pRet) override;

  // strText as CP950 bytes; what GetOrderText answers from now on.
  void SetOrderText(const std::string& strText);
  // How often GetOrderText was called, null pRet included.
  int TextRequests() const { return m_nTextRequests; }

 private:
  CString m_strText;
  int m_nTextRequests = 0;
};

}  // namespace hostkit

#endif  // HOST_KIT_ORDER_SETTINGS_H_
