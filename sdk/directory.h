// The host's symbol directory and its tick-ladder service.
//
// CDirectory answers exchanges by numeric code and symbols by id (code + "." + exchange text);
// Spread::GetInfo answers a tick ladder by its number. Both are closed libraries on a workstation;
// the host kit implements them here. The caller of FindSymbol passes a shared pointer that already
// holds a new, empty CSymbol: the directory fills that object in place and keeps no copy of the
// pointer. Used from the host's user-interface thread.
#ifndef OCO_SDK_DIRECTORY_H_
#define OCO_SDK_DIRECTORY_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

// What the directory knows of one symbol. Empty (all zero) until a FindSymbol fills it.
class CSymbol {
 public:
  int GetExchangeID() const { return m_nExchangeID; }
  int GetSymbType() const { return m_nSymbType; }
  int GetSubType() const { return m_nSubType; }
  int GetDP() const { return m_nDP; }                  // decimal places of raw prices
  int GetSpreadType() const { return m_nSpreadType; }  // the tick ladder's number, 0 for none
  long GetLotSize() const { return m_nLotSize; }       // shares per lot

 private:
  friend class CDirectory;

  int m_nExchangeID = 0;
  int m_nSymbType = 0;
  int m_nSubType = 0;
  int m_nDP = 0;
  int m_nSpreadType = 0;
  long m_nLotSize = 0;
};

class CDirectory {
 public:
  // The one directory of the process.
  static CDirectory& instance();

  // 0 with the exchange's text code in strExchange when nExchange is known; otherwise nonzero
  // and strExchange untouched.
  int FindExchangeCode(int nExchange, std::string& strExchange);

  // 0 with *pSymbol describing the symbol when strID is known; otherwise nonzero and *pSymbol
  // untouched.
  int FindSymbol(std::shared_ptr<CSymbol>& pSymbol, const std::string& strID);

 private:
  CDirectory() = default;
  CDirectory(const CDirectory&) = delete;
  CDirectory& operator=(const CDirectory&) = delete;
};

// One row of a tick ladder: [m_nLower, m_nUpper) has the tick m_nTick, all in units of
// 10^-m_nDecimals of the ladder. An upper bound of SPREAD_OPEN_UPPER marks the open last row.
struct SpreadRow {
  int32_t m_nLower;
  int32_t m_nUpper;
  int16_t m_nTick;
  int16_t m_nReserved;
};

constexpr int32_t SPREAD_OPEN_UPPER = 0x7FFFFFFF;
constexpr int SPREAD_MAX_ROWS = 16;

// A tick ladder in host memory.
struct SpreadInfo {
  int16_t m_nReserved0;
  int16_t m_nDecimals;   // e: places in which bounds and ticks are written
  int16_t m_nFixedTick;  // 0: the rows decide
  int16_t m_nReserved6;
  SpreadRow m_arrRows[SPREAD_MAX_ROWS];  // unused rows are all zero
};

// No pointers inside: the layout is the same on every target.
static_assert(sizeof(SpreadRow) == 12, "SpreadRow size");
static_assert(offsetof(SpreadRow, m_nUpper) == 4, "SpreadRow::m_nUpper offset");
static_assert(offsetof(SpreadRow, m_nTick) == 8, "SpreadRow::m_nTick offset");
static_assert(sizeof(SpreadInfo) == 8 + 12 * SPREAD_MAX_ROWS, "SpreadInfo size");
static_assert(offsetof(SpreadInfo, m_nDecimals) == 2, "SpreadInfo::m_nDecimals offset");
static_assert(offsetof(SpreadInfo, m_nFixedTick) == 4, "SpreadInfo::m_nFixedTick offset");
static_assert(offsetof(SpreadInfo, m_arrRows) == 8, "SpreadInfo::m_arrRows offset");

class Spread {
 public:
  // The ladder numbered nSpreadType, or an empty pointer when there is none.
  static std::shared_ptr<const SpreadInfo> GetInfo(short nSpreadType);
};

#endif  // OCO_SDK_DIRECTORY_H_
