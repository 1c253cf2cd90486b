/*
 * Holds exchanges, symbols and ladders in ordered maps, with hash indexes over the first two for
 * quick lookup. Adding copies the value into its map and points the index at that copy, so the two
 * must change together. Lookups return pointers into the maps, which Clear makes invalid.
 */
#include "host/hostlib/registry.h"

namespace hostkit {

Registry& Registry::Instance() {
  static Registry s_registry;
  return s_registry;
}

void Registry::Clear() {
  m_exchanges.clear();
  m_symbols.clear();
  m_ladders.clear();
  // The version moves on rather than restarting at zero, so a ladder cached before the Clear
  // cannot pass for current.
  ++m_nLadderVersion;
  m_exchangeIndex.clear();
  m_symbolIndex.clear();
}

void Registry::AddExchange(const KitExchange& exchange) {
  // The assignment yields a reference to the stored copy, and its address goes into the index.
  // Replacing an entry reuses its node, so pointers found earlier then show the new data.
  m_exchangeIndex[exchange.nCode] = &(m_exchanges[exchange.nCode] = exchange);
}

void Registry::AddSymbol(const KitSymbol& symbol) {
  m_symbolIndex[symbol.strID] = &(m_symbols[symbol.strID] = symbol);
}

void Registry::AddLadder(const KitLadder& ladder) {
  m_ladders[ladder.nSpreadType] = ladder;
  ++m_nLadderVersion;
}

const KitExchange* Registry::FindExchange(int nCode) const {
  auto it = m_exchangeIndex.find(nCode);
  return it == m_exchangeIndex.end() ? nullptr : it->second;
}

const KitExchange* Registry::FindExchangeByText(const std::string& strCode) const {
  // Walks in order of numeric code, so the lowest code wins if two exchanges share a text.
  for (const auto& entry : m_exchanges) {
    if (entry.second.strCode == strCode) return &entry.second;
  }
  return nullptr;
}

const KitSymbol* Registry::FindSymbol(const std::string& strID) const {
  auto it = m_symbolIndex.find(strID);
  return it == m_symbolIndex.end() ? nullptr : it->second;
}

const KitLadder* Registry::FindLadder(short nSpreadType) const {
  auto it = m_ladders.find(nSpreadType);
  return it == m_ladders.end() ? nullptr : &it->second;
}

const KitSymbol* FindSymbolByKey(const std::string& strKey) {
  const Registry& reg = Registry::Instance();
  if (const KitSymbol* p = reg.FindSymbol(strKey)) return p;
  // "2330@TW" is retried as "2330.TW"; only the first "@" is replaced.
  const size_t at = strKey.find('@');
  if (at == std::string::npos) return nullptr;
  std::string strID = strKey;
  strID[at] = '.';
  return reg.FindSymbol(strID);
}

}  // namespace hostkit
