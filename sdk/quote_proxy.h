// The host's quote-proxy library: symbol handles by key, quote and tick subscriptions, release.
//
// A handle stands for one subscription holder of a symbol; the library owns it until
// LxReleaseSymbol. The numbers passed to the subscription calls are the library's own codes and
// are passed through as they stand. Results other than LxGetSymbol's are not read by the plug-in.
#ifndef OCO_SDK_QUOTE_PROXY_H_
#define OCO_SDK_QUOTE_PROXY_H_

typedef void* HSYMBOL;

extern "C" {

// Null for a key the library does not know.
HSYMBOL LxGetSymbol(const char* pszKey);
// Open and close a handle's quote and tick subscriptions. The plug-in removes each one it added
// before it releases the handle, and never uses a handle after LxReleaseSymbol.
int LxSymbolAddQuote(HSYMBOL hSymbol, int nFlags);
int LxSymbolAddTick(HSYMBOL hSymbol, int nKind, int nStart, int nFlags);
int LxSymbolRemoveQuote(HSYMBOL hSymbol, int nFlags);
int LxSymbolRemoveTick(HSYMBOL hSymbol, int nKind, int nFlags);
int LxReleaseSymbol(HSYMBOL hSymbol);

}  // extern "C"

#endif  // OCO_SDK_QUOTE_PROXY_H_
