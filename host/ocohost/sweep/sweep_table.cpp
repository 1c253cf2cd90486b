// A sweep's CSV: its header, its columns by name, its rows split into fields and written out,
// and the measures a heat map can show.
#include "host/ocohost/sweep/sweep_table.h"

#include <functional>

#include "host/ocohost/os/output_file.h"
#include "host/ocohost/sweep/sweep_grid.h"

namespace ocohost {

namespace {

bool WriteText(const std::string& strPath, std::ostream& out, std::ostream& err,
               const std::function<void(std::ostream&)>& write) {
  if (strPath.empty() || strPath == "-") {
    write(out);
    return true;
  }
  return WriteOutputFile(strPath, err, write);
}

const char* const kMeasures[] = {"pnl", "max_drawdown", "filled_lots", "orders", "lots", "fired"};

}  // namespace

std::string Header() {
  std::string str;
  for (const char* psz : kColumns) str += std::string(str.empty() ? "" : ",") + psz;
  return str;
}

std::vector<std::string> SplitCsv(const std::string& strLine) {
  std::vector<std::string> fields = Split(strLine, ',');
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') {
    fields.back().pop_back();
  }
  return fields;
}

bool WriteOutputs(const SweepTable& table, const std::string& strOut, const std::string& strSvg,
                  const std::string& strMeasure, const std::string& strTitle, std::ostream& out,
                  std::ostream& err) {
  const bool bCsv = WriteText(strOut, out, err, [&](std::ostream& file) {
    file << Header() << "\n";
    for (const auto& row : table.rows) {
      for (size_t i = 0; i < row.size(); ++i) file << (i == 0 ? "" : ",") << row[i];
      file << "\n";
    }
  });
  if (!bCsv) return false;
  return strSvg.empty() || WriteText(strSvg, out, err, [&](std::ostream& file) {
           WriteHeatMap(file, table, strMeasure, strTitle);
         });
}

bool KnownMeasure(const std::string& str) {
  for (const char* psz : kMeasures) {
    if (str == psz) return true;
  }
  return false;
}

std::string MeasureHelp() {
  return "what the heat map shows: pnl (default), max_drawdown, filled_lots, orders, lots or fired "
         "(the runs that fired)";
}

int SweepTable::Column(const std::string& strName) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == strName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace ocohost
