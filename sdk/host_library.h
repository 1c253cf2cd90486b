// The host library: the 12 functions the plug-in imports from libhostlib.dll, which a workstation
// provides over its own symbol data (the package's libhostlib.dll is the reference host's; a host
// of its own builds a DLL of that name with these 12 and puts it beside its executable). They are
// declared in the three headers below, where the plug-in includes them; this header is the one to
// implement against. sdk/sample/sample_hostlib.cpp answers them from a table of one symbol.
//
// What the plug-in asks, and what each answer must be (keys are CP950 bytes):
//
// Quote proxy (sdk/quote_proxy.h, C linkage):
//   LxGetSymbol(key)             a new handle for a symbol id "code.exchange" ("8888.TW"), or null
//                                when the key is unknown. One handle per call; the plug-in holds
//                                it until LxReleaseSymbol.
//   LxSymbolAddQuote(h, 2)       opens the handle's quote and tick subscriptions: from then on
//   LxSymbolAddTick(h, 1, 0, 2)  the host hands the symbol's notifications to the task's
//                                ITradeTask::CheckTask. The results are not read.
//   LxSymbolRemoveQuote(h, 2)    close them again, each one opened, before the release.
//   LxSymbolRemoveTick(h, 1, 2)
//   LxReleaseSymbol(h)           the handle is the library's again; never used after.
//
// Symbol directory and tick ladders (sdk/directory.h, C++):
//   CDirectory::instance()                 the one directory of the process.
//   CDirectory::FindExchangeCode(n, s)     0 with s = the exchange's text ("TW") for the numeric
//                                          code a QuoteRecord carries in nExchange (1); nonzero,
//                                          s untouched, for an unknown code. The plug-in makes a
//                                          quote's symbol id as szCode "." s.
//   CDirectory::FindSymbol(p, id)          0 with *p filled (exchange id, symbol type, sub-type,
//                                          decimals of raw prices, tick-ladder number, lot size)
//                                          for a known id; nonzero, *p untouched, otherwise. A
//                                          symbol type of 0 reads as "unknown".
//   Spread::GetInfo(n)                     the tick ladder numbered n (the symbol's
//                                          GetSpreadType()), or an empty pointer.
//
// Stock keys (sdk/static_key.h, C++), made from "code.exchange" or "code@exchange":
//   CStaticKey::GetName(s)                 TRUE with s = the symbol's name; FALSE, s untouched,
//                                          when there is none. The task list shows "name(code)".
//   CStaticKey::GetDefaultTradeTime(i)     trading window i (0 to 3) as start * 10000 + end, both
//                                          HHMM local time (09:00-13:30 is 9001330); -1 for none.
//                                          A quote's time is checked against them; they are
//                                          read again after a record whose wFlags is 0.
//
// Every call comes on the host's user-interface thread.
#ifndef OCO_SDK_HOST_LIBRARY_H_
#define OCO_SDK_HOST_LIBRARY_H_

#include "sdk/directory.h"
#include "sdk/quote_proxy.h"
#include "sdk/static_key.h"

#endif  // OCO_SDK_HOST_LIBRARY_H_
