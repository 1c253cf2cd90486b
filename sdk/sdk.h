// Everything the plug-in and the host share: interfaces, shared records and host libraries.
#ifndef OCO_SDK_SDK_H_
#define OCO_SDK_SDK_H_

#include "sdk/host_services.h"
#include "sdk/order.h"
#include "sdk/quote_proxy.h"
#include "sdk/static_key.h"
#include "sdk/trade_rule.h"
#include "sdk/trade_task.h"

#endif  // OCO_SDK_SDK_H_
