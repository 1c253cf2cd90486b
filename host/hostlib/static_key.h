// The host library's stock-key service (sdk/static_key.h): CStaticKey answers from the
// Registry, and every question it is asked is recorded here as "GetName" (key) or
// "GetDefaultTradeTime" (key, index).
//
// A key is a symbol id (code "." exchange) or the host's form code "@" exchange.
#ifndef HOST_HOSTLIB_STATIC_KEY_H_
#define HOST_HOSTLIB_STATIC_KEY_H_

#include "host/hostlib/call_log.h"

namespace hostkit {

// The process-wide record; ClearCalls() forgets it.
KitCallLog& StaticKeyCalls();

}  // namespace hostkit

#endif  // HOST_HOSTLIB_STATIC_KEY_H_
