/*
 * Gives out symbol handles, counts the subscriptions opened through them and logs each call. The
 * extern "C" functions at the end forward to the one instance, where a call that takes a handle
 * first passes it through Live, so a null, foreign or released one is counted and refused.
 * Subscriptions are counted twice, on the handle and per id in m_open, and both must move
 * together: the handle's count decides whether a removal is allowed, the id's total answers
 * queries.
 */
#include "host/hostlib/quote_proxy.h"

#include "host/hostlib/registry.h"

namespace hostkit {

namespace {

std::string Num(int n) { return std::to_string(n); }

}  // namespace

QuoteProxy& QuoteProxy::Instance() {
  static QuoteProxy s_proxy;
  return s_proxy;
}

// The recording switch keeps its setting. The handles are destroyed, so a pointer from before must
// not be used again: a new handle may get the same address.
void QuoteProxy::Reset() {
  m_handles.clear();
  m_open.clear();
  m_nBadCalls = 0;
  ClearCalls();
}

int QuoteProxy::Obtained() const { return static_cast<int>(m_handles.size()); }

int QuoteProxy::Released() const {
  int n = 0;
  for (const auto& p : m_handles) n += p->bReleased ? 1 : 0;
  return n;
}

int QuoteProxy::Outstanding() const { return Obtained() - Released(); }

int QuoteProxy::QuoteSubscriptions(const std::string& strID) const {
  const auto it = m_open.find(strID);
  return it == m_open.end() ? 0 : it->second.first;
}

int QuoteProxy::TickSubscriptions(const std::string& strID) const {
  const auto it = m_open.find(strID);
  return it == m_open.end() ? 0 : it->second.second;
}

std::string QuoteProxy::KeyOf(HSYMBOL hSymbol) const {
  const Handle* p = Find(hSymbol);
  return p == nullptr ? std::string() : p->strID;
}

QuoteProxy::Handle* QuoteProxy::Find(HSYMBOL hSymbol) const {
  for (const auto& p : m_handles) {
    // Compares addresses without reading through hSymbol, so a foreign pointer does no harm here.
    if (p.get() == hSymbol) return p.get();
  }
  return nullptr;
}

QuoteProxy::Handle* QuoteProxy::Live(HSYMBOL hSymbol) {
  Handle* p = Find(hSymbol);
  if (p == nullptr || p->bReleased) {
    ++m_nBadCalls;
    return nullptr;
  }
  return p;
}

// Tests the handle's own count, not the id's total: with one quote on each of two handles the
// total is 2, yet a second removal through the first handle is refused.
int QuoteProxy::Drop(int* pnCount, int* pnTotal) {
  if (*pnCount == 0) {
    ++m_nBadCalls;
    return 0;
  }
  --*pnCount;
  --*pnTotal;
  return 1;
}

HSYMBOL QuoteProxy::GetSymbol(const char* pszKey) {
  const std::string strKey = pszKey == nullptr ? std::string() : pszKey;
  Record("LxGetSymbol", {strKey});
  // Matches the exact id, so the "@" form finds nothing. A failed lookup is logged but is no bad
  // call.
  if (Registry::Instance().FindSymbol(strKey) == nullptr) return nullptr;
  // A heap object per handle keeps its address fixed while the vector grows.
  m_handles.push_back(std::make_unique<Handle>());
  m_handles.back()->strID = strKey;
  return m_handles.back().get();
}

int QuoteProxy::AddQuote(HSYMBOL hSymbol, int nFlags) {
  // Looked up before recording, because the log entry needs the handle's id.
  Handle* p = Live(hSymbol);
  Record("LxSymbolAddQuote", {p == nullptr ? "?" : p->strID, Num(nFlags)});
  if (p == nullptr) return 0;
  ++p->nQuotes;
  ++m_open[p->strID].first;
  return 1;
}

int QuoteProxy::AddTick(HSYMBOL hSymbol, int nKind, int nStart, int nFlags) {
  Handle* p = Live(hSymbol);
  Record("LxSymbolAddTick", {p == nullptr ? "?" : p->strID, Num(nKind), Num(nStart), Num(nFlags)});
  if (p == nullptr) return 0;
  ++p->nTicks;
  ++m_open[p->strID].second;
  return 1;
}

int QuoteProxy::RemoveQuote(HSYMBOL hSymbol, int nFlags) {
  Handle* p = Live(hSymbol);
  Record("LxSymbolRemoveQuote", {p == nullptr ? "?" : p->strID, Num(nFlags)});
  return p == nullptr ? 0 : Drop(&p->nQuotes, &m_open[p->strID].first);
}

int QuoteProxy::RemoveTick(HSYMBOL hSymbol, int nKind, int nFlags) {
  Handle* p = Live(hSymbol);
  Record("LxSymbolRemoveTick", {p == nullptr ? "?" : p->strID, Num(nKind), Num(nFlags)});
  return p == nullptr ? 0 : Drop(&p->nTicks, &m_open[p->strID].second);
}

int QuoteProxy::Release(HSYMBOL hSymbol) {
  Handle* p = Live(hSymbol);
  Record("LxReleaseSymbol", {p == nullptr ? "?" : p->strID});
  if (p == nullptr) return 0;
  // Only marked, so that Find still knows the handle and a second release can be told apart and
  // counted.
  p->bReleased = true;
  return 1;
}

}  // namespace hostkit

extern "C" {

HSYMBOL LxGetSymbol(const char* pszKey) {
  return hostkit::QuoteProxy::Instance().GetSymbol(pszKey);
}

int LxSymbolAddQuote(HSYMBOL hSymbol, int nFlags) {
  return hostkit::QuoteProxy::Instance().AddQuote(hSymbol, nFlags);
}

int LxSymbolAddTick(HSYMBOL hSymbol, int nKind, int nStart, int nFlags) {
  return hostkit::QuoteProxy::Instance().AddTick(hSymbol, nKind, nStart, nFlags);
}

int LxSymbolRemoveQuote(HSYMBOL hSymbol, int nFlags) {
  return hostkit::QuoteProxy::Instance().RemoveQuote(hSymbol, nFlags);
}

int LxSymbolRemoveTick(HSYMBOL hSymbol, int nKind, int nFlags) {
  return hostkit::QuoteProxy::Instance().RemoveTick(hSymbol, nKind, nFlags);
}

int LxReleaseSymbol(HSYMBOL hSymbol) { return hostkit::QuoteProxy::Instance().Release(hSymbol); }

}  // extern "C"
