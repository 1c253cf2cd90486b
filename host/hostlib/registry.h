// The host library's symbol data: exchanges, symbols and tick ladders that the directory, the
// stock-key service and the host objects answer from. Tests and ocohost's session files fill it.
//
// One process-wide instance; like the host it stands for, it is used from one thread.
#ifndef HOST_HOSTLIB_REGISTRY_H_
#define HOST_HOSTLIB_REGISTRY_H_

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace hostkit {

struct KitExchange {
  int nCode = 0;        // the numeric code a QuoteRecord carries
  std::string strCode;  // the text code of symbol ids, e.g. "TW"
};

struct KitLadderRow {
  int nLower = 0;           // inclusive, units of 10^-nDecimals
  int nUpper = 0x7FFFFFFF;  // exclusive; 0x7FFFFFFF: the open last row
  short nTick = 1;
};

// A tick ladder, as the spread-information layout has it.
struct KitLadder {
  short nSpreadType = 0;           // its number; symbols name it
  short nDecimals = 0;             // e: places in which bounds and ticks are written
  short nFixedTick = 0;            // 0: the rows decide
  std::vector<KitLadderRow> rows;  // at most 16
};

struct KitSymbol {
  std::string strID;        // code + "." + exchange text: the directory key
  std::string strCode;      // e.g. "2330"
  std::string strExchange;  // exchange text code
  std::string strName;      // CP950 bytes
  int nExchangeID = 0;      // CSymbol::GetExchangeID
  int nType = 0;
  int nSubType = 0;
  int nDP = 0;  // decimals of raw prices
  int nSpreadType = 0;
  long nLotSize = 1;
  int arrWindows[4] = {-1, -1, -1, -1};  // start * 10000 + end, HHMM; -1: none
};

class Registry {
 public:
  static Registry& Instance();

  // Forgets every exchange, symbol and ladder.
  void Clear();
  void AddExchange(const KitExchange& exchange);  // replaces one of the same numeric code
  void AddSymbol(const KitSymbol& symbol);        // replaces one of the same id
  void AddLadder(const KitLadder& ladder);        // replaces one of the same number

  // The entry of that code, id or number, or null when there is none; valid until Clear (an
  // Add of the same key changes it in place). By text, the exchange of the lowest numeric code
  // when several share it.
  const KitExchange* FindExchange(int nCode) const;
  const KitExchange* FindExchangeByText(const std::string& strCode) const;
  const KitSymbol* FindSymbol(const std::string& strID) const;
  const KitLadder* FindLadder(short nSpreadType) const;
  // Changes with every Clear and AddLadder: what was laid out from a ladder at one version
  // stands while it lasts.
  unsigned long long LadderVersion() const { return m_nLadderVersion; }
  // Every symbol by id.
  const std::map<std::string, KitSymbol>& Symbols() const { return m_symbols; }

 private:
  std::map<int, KitExchange> m_exchanges;
  std::map<std::string, KitSymbol> m_symbols;
  std::map<short, KitLadder> m_ladders;
  unsigned long long m_nLadderVersion = 0;
  // Hash indexes over the maps above (whose nodes never move): the directory answers every quote
  // notification from them.
  std::unordered_map<int, const KitExchange*> m_exchangeIndex;
  std::unordered_map<std::string, const KitSymbol*> m_symbolIndex;
};

// The Registry symbol of a key: a symbol id, or the host's form code "@" exchange. Null when
// the Registry has none.
const KitSymbol* FindSymbolByKey(const std::string& strKey);

}  // namespace hostkit

#endif  // HOST_HOSTLIB_REGISTRY_H_
