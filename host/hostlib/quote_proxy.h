// The host library's quote proxy (sdk/quote_proxy.h): the state behind the Lx*
// functions, which a test or ocohost inspects.
//
// LxGetSymbol gives a new handle for every call with a key the Registry knows (a symbol id,
// code "." exchange) and null for any other. Handles stay valid objects until Reset, so a call
// with a released or foreign handle is counted as a bad call instead of touching freed memory.
// Releasing a handle does not drop its subscriptions: a caller that forgets to unsubscribe shows.
//
// One process-wide instance, used from one thread.
#ifndef HOST_HOSTLIB_QUOTE_PROXY_H_
#define HOST_HOSTLIB_QUOTE_PROXY_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/hostlib/call_log.h"
#include "sdk/quote_proxy.h"

namespace hostkit {

class QuoteProxy : public KitCallLog {
 public:
  static QuoteProxy& Instance();

  // Forgets every handle and every recorded call.
  void Reset();

  int Obtained() const;     // handles given out
  int Released() const;     // handles given back (once each)
  int Outstanding() const;  // given out and not given back
  // Calls with a null, foreign or released handle, second releases, and removals of a
  // subscription that was not there.
  int BadCalls() const { return m_nBadCalls; }
  // Subscriptions now open for one symbol id, over all its handles (released ones included).
  int QuoteSubscriptions(const std::string& strID) const;
  int TickSubscriptions(const std::string& strID) const;
  // The symbol id of a handle this proxy gave out, or "".
  std::string KeyOf(HSYMBOL hSymbol) const;

  // The Lx* functions, recorded as "LxGetSymbol" (key), "LxSymbolAddQuote" (id, flags),
  // "LxSymbolAddTick" (id, kind, start, flags), "LxSymbolRemoveQuote" (id, flags),
  // "LxSymbolRemoveTick" (id, kind, flags) and "LxReleaseSymbol" (id); id "?" for a bad handle.
  // The others return 1 when done and 0 for a bad call, which changes nothing but BadCalls.
  HSYMBOL GetSymbol(const char* pszKey);
  int AddQuote(HSYMBOL hSymbol, int nFlags);
  int AddTick(HSYMBOL hSymbol, int nKind, int nStart, int nFlags);
  int RemoveQuote(HSYMBOL hSymbol, int nFlags);
  int RemoveTick(HSYMBOL hSymbol, int nKind, int nFlags);
  int Release(HSYMBOL hSymbol);

 private:
  struct Handle {
    std::string strID;
    int nQuotes = 0;
    int nTicks = 0;
    bool bReleased = false;
  };
  // The live handle, or null (counting a bad call).
  Handle* Live(HSYMBOL hSymbol);
  Handle* Find(HSYMBOL hSymbol) const;
  // Ends one subscription of the count, or counts a bad call when none is open.
  int Drop(int* pnCount, int* pnTotal);

  std::vector<std::unique_ptr<Handle>> m_handles;
  // The open subscriptions of each id (quotes, ticks) over all its handles: a host of many
  // conditions asks for every symbol after every task it makes.
  std::unordered_map<std::string, std::pair<int, int>> m_open;
  int m_nBadCalls = 0;
};

}  // namespace hostkit

#endif  // HOST_HOSTLIB_QUOTE_PROXY_H_
