// The tick file of a session: CSV rows of date, time, symbol, price and an optional settlement
// code, read whole into one array so that a replay walks it without allocating.
//
//   2024-01-02,09:00:00,2330.TW,580.00
//   2024-01-02,09:00:03,2330.TW,580.50,0
//
// An optional header line (starting with "date"), blank lines and # comments are skipped. Every
// row is checked against the session: a known symbol, a price with no more decimals than the
// symbol has, and times that never go back.
#ifndef HOST_OCOHOST_TICKS_H_
#define HOST_OCOHOST_TICKS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "host/ocohost/session.h"
#include "platform/afx/clock.h"

namespace ocohost {

struct Tick {
  __time64_t t;      // the moment, on the session's clock
  int nDate;         // yyyymmdd
  int nTime;         // HHMMSS
  int nRaw;          // the price in units of 10^-decimals of the symbol
  int16_t nSymbol;   // index into Session::symbols
  char cSettlement;  // the settlement code's character
  int nLine;         // in the tick file
};

// Reads and checks the session's tick file. On failure returns false with *pError filled.
bool LoadTicks(const Session& session, std::vector<Tick>* pTicks, InputError* pError);
// The same from a text; strFile names it in messages.
bool ParseTicks(const Session& session, const std::string& strText, const std::string& strFile,
                std::vector<Tick>* pTicks, InputError* pError);

// A raw price as a number.
double TickPrice(const Session& session, const Tick& tick);

}  // namespace ocohost

#endif  // HOST_OCOHOST_TICKS_H_
