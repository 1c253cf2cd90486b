// The summary of a finished replay as a trader reads it: the block of lines the timeline prints
// after its summary line, the orders CSV (--orders-csv), and the number texts both use.
#ifndef HOST_OCOHOST_REPORTS_SUMMARY_TEXT_H_
#define HOST_OCOHOST_REPORTS_SUMMARY_TEXT_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/market/run_summary.h"

namespace ocohost {

// Writes the summary's lines for the timeline to out, each after pszIndent, UTF-8: the firing
// or how far the prices stayed from it, the ticks left out, and when orders went out their fills,
// position, P&L and the first orders one a line. Times carry their date when bDates.
void WriteSummaryText(std::ostream& out, const Session& session, const RunSummary& summary,
                      const char* pszIndent, bool bDates = false);

// The equity's figures as the summary's lines: net, realized and unrealized P&L, the largest
// drawdown, the exposure, orders and fills, and one line per day when there are several.
void WriteEquityLines(std::ostream& out, const EquityStats& equity, int nDecimals, int nOrders,
                      const char* pszIndent);

// A P&L in currency units, signed, in the decimals of the symbol's prices.
std::string Money(double f, int nDecimals);

// One row per order: the header line, then the orders in send order.
void WriteOrdersCsv(std::ostream& out, const Session& session, const RunSummary& summary);

// The decimals of symbol nSymbol's prices; 2 for no symbol (nSymbol < 0).
int SymbolDecimals(const Session& session, int nSymbol);
// "3 s", "4 min 05 s", "2 h 03 min 10 s", "1 d 02 h 03 min".
std::string Duration(long long nSeconds);
// A price with the symbol's decimals, more when it has more (an average).
std::string PriceText(double f, int nDecimals);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_SUMMARY_TEXT_H_
