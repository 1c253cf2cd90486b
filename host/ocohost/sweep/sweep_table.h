// A sweep's CSV as the runner and the merge both write it: its columns, its rows split into
// fields, the file and its heat map written, and the measures a heat map can show.
#ifndef HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_
#define HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/sweep/sweep.h"

namespace ocohost {

// The CSV's columns, in their order.
inline const char* const kColumns[] = {
    "run",          "runs",  "day",        "price1",      "price2", "interval", "volume_per_order",
    "result",       "fired", "fired_time", "fired_price", "orders", "lots",     "filled_lots",
    "average_fill", "pnl",   "position",   "max_drawdown"};

// The header line of the CSV.
std::string Header();

// A CSV line's fields, without a line end's carriage return.
std::vector<std::string> SplitCsv(const std::string& strLine);

// The CSV on strOut and, when strSvg is given, the heat map there ("" or "-": out). False when
// a file cannot be written (err says which).
bool WriteOutputs(const SweepTable& table, const std::string& strOut, const std::string& strSvg,
                  const std::string& strMeasure, const std::string& strTitle, std::ostream& out,
                  std::ostream& err);

// The measures a heat map can show, and the --measure option's help that names them.
bool KnownMeasure(const std::string& str);
std::string MeasureHelp();

}  // namespace ocohost

#endif  // HOST_OCOHOST_SWEEP_SWEEP_TABLE_H_
