/*
 * Plays a session once for each combination of prices, interval, volume and day, and turns the
 * runs into CSV rows and an SVG heat map. RunSweep checks the settings, splits the ticks by day
 * and numbers the runs through Grid. It then plays them itself, or starts worker processes with
 * its own command line, each of which plays a share and prints its rows. Rows are gathered in a
 * map by run number, so their order does not depend on which worker was faster. RunSweepMerge
 * gathers the rows of several shards' files the same way, and both end in WriteOutputs.
 */
#include "host/ocohost/sweep/sweep.h"

#include <stdio.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "host/kit/host_objects.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/reports/summary_text.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/sweep/workers.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

namespace {

// The one list of columns: Row fills its 17 fields in this order, Header joins the names, and the
// heat map finds its columns by name. A change here also makes sweep-merge refuse CSV files
// written before it, since their header differs.
const char* const kColumns[] = {
    "run",          "runs",  "day",        "price1",      "price2", "interval", "volume_per_order",
    "result",       "fired", "fired_time", "fired_price", "orders", "lots",     "filled_lots",
    "average_fill", "pnl",   "position"};
const long long kDefaultMaxRuns = 100000;
// Sweeps that end within this many seconds show no bar.
const int kProgressAfterSeconds = 2;

std::string Header() {
  std::string str;
  for (const char* psz : kColumns) str += std::string(str.empty() ? "" : ",") + psz;
  return str;
}

// The pieces of a text between its separators (one piece when it holds none).
std::vector<std::string> Split(const std::string& strText, char cSeparator) {
  std::vector<std::string> pieces;
  size_t nStart = 0;
  while (true) {
    // At the last piece n is npos, and the huge length n - nStart makes substr take everything to
    // the end. "a,,b" gives "a", "" and "b"; an empty text gives one empty piece.
    const size_t n = strText.find(cSeparator, nStart);
    pieces.push_back(strText.substr(nStart, n - nStart));
    if (n == std::string::npos) break;
    nStart = n + 1;
  }
  return pieces;
}

// Knows no quoting, so a field that Row writes must not hold a comma. The '\r' of a CRLF line end
// would otherwise stay on the last field.
std::vector<std::string> SplitCsv(const std::string& strLine) {
  std::vector<std::string> fields = Split(strLine, ',');
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') {
    fields.back().pop_back();
  }
  return fields;
}

// A decimal text as an integer of 10^-nDecimals, or false.
bool Scaled(const std::string& str, int nDecimals, long long* pValue) {
  // With two decimals "100.5" becomes 10050 and "-3" becomes -300. Whole numbers let ParseRange
  // step through a range without rounding errors.
  size_t i = 0;
  const bool bNegative = !str.empty() && str[0] == '-';
  if (bNegative) ++i;
  long long v = 0;
  // nFraction is -1 until a point is seen, then counts the digits after it; a second point
  // therefore falls through to the failure below.
  int nDigits = 0, nFraction = -1;
  for (; i < str.size(); ++i) {
    if (str[i] == '.' && nFraction < 0) {
      nFraction = 0;
    } else if (str[i] >= '0' && str[i] <= '9') {
      if (nFraction >= 0 && ++nFraction > nDecimals) return false;
      if (++nDigits > 15) return false;
      v = v * 10 + (str[i] - '0');
    } else {
      return false;
    }
  }
  // Refuses "", "-" and ".", which hold no digit.
  if (nDigits == 0) return false;
  // Adds the decimals the text left out: "100.5" arrives as 1005 with one digit after the point,
  // and one more factor of 10 gives 10050.
  for (int k = std::max(nFraction, 0); k < nDecimals; ++k) v *= 10;
  *pValue = bNegative ? -v : v;
  return true;
}

// Counts what follows the point, whatever it is: "0.25" gives 2 and "5." gives 0. That the text is
// a number is checked by Scaled.
int DecimalsOf(const std::string& str) {
  const size_t nPoint = str.find('.');
  return nPoint == std::string::npos ? 0 : static_cast<int>(str.size() - nPoint - 1);
}

// The way back from Scaled. It keeps all the decimals, so 10050 with two of them is "100.50".
std::string FromScaled(long long v, int nDecimals) {
  std::string str = std::to_string(v < 0 ? -v : v);
  if (nDecimals > 0) {
    // Zeros in front make sure that a digit stands before the point: 5 with two decimals becomes
    // "005" and then "0.05".
    if (static_cast<int>(str.size()) <= nDecimals) {
      str.insert(0, static_cast<size_t>(nDecimals) + 1 - str.size(), '0');
    }
    str.insert(str.size() - nDecimals, ".");
  }
  return v < 0 ? "-" + str : str;
}

// The swept settings of one run.
struct Unit {
  // The number in the whole sweep, not within a shard. The other members are positions in the
  // lists of Grid, not the values themselves.
  long long nRun = 0;
  size_t nPrice1 = 0, nPrice2 = 0, nInterval = 0, nVolume = 0, nDay = 0;
};

struct Grid {
  std::vector<std::string> price1, price2, interval, volume;  // interval/volume: "" = the session's
  std::vector<int> days;                                      // yyyymmdd

  // The product of the list lengths, so one empty list makes it 0; that is why an option left out
  // still has one "" entry.
  long long Runs() const {
    return static_cast<long long>(price1.size()) * static_cast<long long>(price2.size()) *
           static_cast<long long>(interval.size()) * static_cast<long long>(volume.size()) *
           static_cast<long long>(days.size());
  }
  // Takes nRun apart like a number whose digits have different bases, the day being the last
  // digit. With 2 x 3 prices, one interval, one volume and 2 days, run 7 is day 1 with 3 left,
  // then price2 3 % 3 = 0 and price1 3 / 3 = 1. It needs 0 <= nRun < Runs(), as an empty list
  // would mean a division by zero.
  Unit At(long long nRun) const {
    Unit u;
    u.nRun = nRun;
    long long n = nRun;
    u.nDay = static_cast<size_t>(n % static_cast<long long>(days.size()));
    n /= static_cast<long long>(days.size());
    u.nVolume = static_cast<size_t>(n % static_cast<long long>(volume.size()));
    n /= static_cast<long long>(volume.size());
    u.nInterval = static_cast<size_t>(n % static_cast<long long>(interval.size()));
    n /= static_cast<long long>(interval.size());
    u.nPrice2 = static_cast<size_t>(n % static_cast<long long>(price2.size()));
    u.nPrice1 = static_cast<size_t>(n / static_cast<long long>(price2.size()));
    return u;
  }
};

// 20240305 becomes "2024-03-05".
std::string DayText(int nDate) {
  char sz[16];
  snprintf(sz, sizeof sz, "%04d-%02d-%02d", nDate / 10000, nDate / 100 % 100, nDate % 100);
  return sz;
}

// "K/N" with 1 <= K <= N.
bool ParseShard(const std::string& str, long long* pK, long long* pN) {
  // Serves --shard and --as-worker. The first number must end exactly at the slash and the second
  // at the end of the text, so "2x/8" and "2/8x" fail; a missing number reads as 0 and fails the
  // range check.
  const size_t nSlash = str.find('/');
  if (nSlash == std::string::npos) return false;
  char* pEnd = nullptr;
  const long long k = strtoll(str.c_str(), &pEnd, 10);
  if (pEnd != str.c_str() + nSlash) return false;
  const long long n = strtoll(str.c_str() + nSlash + 1, &pEnd, 10);
  if (*pEnd != '\0' || n < 1 || k < 1 || k > n) return false;
  *pK = k;
  *pN = n;
  return true;
}

// Plays one run in a fresh plug-in and gives its CSV row (without the line end).
class RunPlayer {
 public:
  RunPlayer(const Session& session, const Grid& grid, const std::string& strPlugin)
      : m_session(session), m_grid(grid), m_strPlugin(strPlugin) {}

  // Must come before Play. The days stand in the order of Grid's days, because Unit::nDay is the
  // position in both.
  void SetDayTicks(std::vector<std::vector<Tick>> days) { m_days = std::move(days); }

  // False with *pError when the plug-in cannot be loaded.
  bool Play(const Unit& u, std::string* pRow, std::string* pError) {
    // Each run changes its own copy, so no setting carries over into the next run.
    Session session = m_session;
    session.panel.strPrice1 = m_grid.price1[u.nPrice1];
    session.panel.strPrice2 = m_grid.price2[u.nPrice2];
    // An empty text leaves the session's own value in place; the same holds for the volume below.
    if (!m_grid.interval[u.nInterval].empty()) {
      session.order.m_nInterval = atoi(m_grid.interval[u.nInterval].c_str());
    }
    if (!m_grid.volume[u.nVolume].empty()) {
      session.order.m_nVolDivide = atoi(m_grid.volume[u.nVolume].c_str());
    }
    // A day holds at least one tick, which front() below relies on: RunSweep opens a day only to
    // put a tick into it.
    const std::vector<Tick>& ticks = m_days[u.nDay];
    FillRegistry(session);
    hostkit::KitRuleHost host;
    Timeline timeline(session);
    // Set before the workstation opens, so the run starts at its day's first tick, and cleared on
    // both ways out.
    AfxSetClockOverride(ticks.front().t);
    // The inner block ends the replay first and then the workstation it uses, both while the clock
    // override still holds.
    int nResult = 1;
    {
      Workstation workstation(session, host, timeline);
      // A plug-in that does not load ends the whole sweep. A run that merely fails still gives a
      // row, with "no_task" or "error" as its result.
      if (!workstation.Open(m_strPlugin, pError)) {
        AfxClearClockOverride();
        return false;
      }
      Replay replay(session, ticks, workstation, host, timeline);
      nResult = replay.Run(ReplayOptions());
      workstation.Close();
    }
    AfxClearClockOverride();
    TakeMessageBoxTexts();
    *pRow = Row(u, session, timeline, nResult);
    return true;
  }

 private:
  // Interval and volume are taken from the run's session and not from the grid, so the row shows
  // the value in use even where the grid holds "".
  std::string Row(const Unit& u, const Session& session, const Timeline& timeline,
                  int nResult) const {
    std::vector<std::string> f = {std::to_string(u.nRun),
                                  std::to_string(m_grid.Runs()),
                                  DayText(m_grid.days[u.nDay]),
                                  m_grid.price1[u.nPrice1],
                                  m_grid.price2[u.nPrice2],
                                  std::to_string(session.order.m_nInterval),
                                  std::to_string(session.order.m_nVolDivide)};
    // The last summary counts when the timeline has several; without one, or when it carries no
    // run, pRun is null.
    const std::vector<const Event*> summaries = timeline.Of(EventKind::SUMMARY);
    const RunSummary* pRun =
        summaries.empty() || !summaries.back()->pRun ? nullptr : summaries.back()->pRun.get();
    f.push_back(nResult == 0                               ? "ok"
                : !timeline.Of(EventKind::NO_TASK).empty() ? "no_task"
                                                           : "error");
    // Empty fields fill the row to its full width, because the readers of these rows check the
    // number of fields.
    if (pRun == nullptr) {
      f.resize(sizeof kColumns / sizeof kColumns[0]);
    } else {
      const RunSummary& r = *pRun;
      // A negative index means that there is no such symbol, and two decimals are used. The fired
      // price follows the trigger's decimals, the average fill and the profit those of the ordered
      // symbol.
      const int nTriggerDP = r.nTrigger < 0 ? 2 : session.symbols[r.nTrigger].kit.nDP;
      const int nOrderDP = r.nOrdered < 0 ? 2 : session.symbols[r.nOrdered].kit.nDP;
      f.push_back(!r.bFired ? "" : r.nSide == 1 ? "price1" : "price2");
      f.push_back(r.bFired ? SessionTime(r.tFired) : "");
      f.push_back(r.bFired ? PriceText(r.fFiredAt, nTriggerDP) : "");
      f.push_back(std::to_string(r.nOrders));
      f.push_back(std::to_string(r.nLots));
      f.push_back(std::to_string(r.nFilledLots));
      f.push_back(r.fAverageFill ? PriceText(*r.fAverageFill, nOrderDP) : "");
      // A remainder of floating-point sums such as -1e-12 counts as zero and brings no minus sign.
      f.push_back(PriceText(std::fabs(r.fPnL) < 1e-9 ? 0.0 : r.fPnL, nOrderDP));
      f.push_back(std::to_string(r.nPosition));
    }
    std::string str;
    for (size_t i = 0; i < f.size(); ++i) str += (i == 0 ? "" : ",") + f[i];
    return str;
  }

  // Both are references: the session and the grid must outlive the player, and the grid's days
  // must be complete before the first Play.
  const Session& m_session;
  const Grid& m_grid;
  std::string m_strPlugin;
  std::vector<std::vector<Tick>> m_days;
};

// A bar with the time left, on a terminal.
class Progress {
 public:
  // With a null stream the steps are counted and nothing is drawn, so callers need not ask whether
  // there is a terminal.
  Progress(std::ostream* pOut, long long nTotal)
      : m_pOut(pOut), m_nTotal(nTotal), m_tStart(std::chrono::steady_clock::now()) {}

  void Step() {
    ++m_nDone;
    if (m_pOut == nullptr) return;
    const double fElapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tStart).count();
    if (fElapsed < kProgressAfterSeconds && m_nDone < m_nTotal) return;
    char bar[41];
    // The share of 40 places that is done: 25 of 100 runs give 10 '#'.
    const int nFull = static_cast<int>(m_nDone * 40 / std::max(m_nTotal, 1LL));
    for (int i = 0; i < 40; ++i) bar[i] = i < nFull ? '#' : '.';
    bar[40] = 0;
    // The average time per run so far, times the runs left: 30 seconds for 10 of 40 runs leave
    // about 90. m_nDone is at least 1 here, as it was raised above.
    const double fLeft =
        fElapsed / static_cast<double>(m_nDone) * static_cast<double>(m_nTotal - m_nDone);
    *m_pOut << "\r[" << bar << "] " << m_nDone << "/" << m_nTotal << " runs, about "
            << Duration(static_cast<long long>(fLeft + 0.5)) << " left   ";
    m_pOut->flush();
  }
  // Covers the bar with blanks and goes back to the start of the line, so call it before writing a
  // message to the same stream.
  void Done() {
    if (m_pOut != nullptr && m_nDone > 0) *m_pOut << "\r" << std::string(78, ' ') << "\r";
  }

 private:
  std::ostream* m_pOut;
  long long m_nTotal;
  long long m_nDone = 0;
  std::chrono::steady_clock::time_point m_tStart;
};

// An empty path or "-" means the stream out; any other path goes through WriteOutputFile, which
// gets err as well.
bool WriteText(const std::string& strPath, std::ostream& out, std::ostream& err,
               const std::function<void(std::ostream&)>& write) {
  if (strPath.empty() || strPath == "-") {
    write(out);
    return true;
  }
  return WriteOutputFile(strPath, err, write);
}

// The CSV comes first, and if it cannot be written the heat map is not tried. An empty strSvg asks
// for no heat map and is a success.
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

// Each name is also a name in kColumns, because WriteHeatMap looks the measure up as a column. A
// new measure needs its column, or the lookup gives -1 as an index.
const char* const kMeasures[] = {"pnl", "filled_lots", "orders", "lots", "fired"};

bool KnownMeasure(const std::string& str) {
  for (const char* psz : kMeasures) {
    if (str == psz) return true;
  }
  return false;
}

std::string MeasureHelp() {
  return "what the heat map shows: pnl (default), filled_lots, orders, lots or fired (the runs "
         "that fired)";
}

}  // namespace

// Turns "A:B:STEP" or a single value into the list of its values, as texts that keep their
// decimals: "100:101:0.5" gives "100.0", "100.5" and "101.0". *pValues is changed only on success.
bool ParseRange(const std::string& strText, bool bWhole, std::vector<std::string>* pValues,
                std::string* pError) {
  const std::vector<std::string> parts = Split(strText, ':');
  const char* pszForm = bWhole ? " (like 5:30:5)" : " (like 100:110:0.5)";
  if (parts.size() != 1 && parts.size() != 3) {
    *pError = "\"" + strText + "\" is no range A:B:STEP" + pszForm;
    return false;
  }
  int nDecimals = 0;
  // The part with the most decimals sets the scale for all three, so the steps are exact whole
  // numbers: 100:101:0.25 runs from 10000 to 10100 by 25 and has 5 values.
  for (const std::string& part : parts) nDecimals = std::max(nDecimals, DecimalsOf(part));
  if (bWhole && nDecimals > 0) {
    *pError = "\"" + strText + "\" holds a fraction; this setting is a whole number";
    return false;
  }
  long long a = 0, b = 0, step = 1;
  for (size_t i = 0; i < parts.size(); ++i) {
    long long* p = i == 0 ? &a : i == 1 ? &b : &step;
    if (!Scaled(parts[i], nDecimals, p)) {
      *pError = "\"" + parts[i] + "\" in \"" + strText + "\" is no number" + pszForm;
      return false;
    }
  }
  // A single value is a range from itself to itself; the step keeps its 1, and the loop below runs
  // once.
  if (parts.size() == 1) b = a;
  if (step <= 0) {
    *pError = "\"" + strText + "\": the step must be above 0";
    return false;
  }
  if (b < a) {
    *pError = "\"" + strText + "\": the range ends below its start";
    return false;
  }
  // The range has (b - a) / step + 1 values, so 0:999999:1 with its million values still passes.
  if ((b - a) / step >= 1000000) {
    *pError = "\"" + strText + "\" has more than a million values";
    return false;
  }
  pValues->clear();
  // The end belongs to the range only when a step lands on it: 1:10:4 gives 1, 5 and 9.
  for (long long v = a; v <= b; v += step) pValues->push_back(FromScaled(v, nDecimals));
  return true;
}

// Gives -1 for an unknown name; callers that use the result as an index rely on the name being
// there.
int SweepTable::Column(const std::string& strName) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == strName) return static_cast<int>(i);
  }
  return -1;
}

// Sums the measure over the days for each setting, averages these sums over the intervals and
// volumes, and draws one cell per price pair. It needs the sweep's columns in the table and rows
// of full width.
void WriteHeatMap(std::ostream& out, const SweepTable& table, const std::string& strMeasure,
                  const std::string& strTitle) {
  const int c1 = table.Column("price1"), c2 = table.Column("price2");
  const int cInterval = table.Column("interval"), cVolume = table.Column("volume_per_order");
  const int cResult = table.Column("result"), cFired = table.Column("fired");
  const int cMeasure = strMeasure == "fired" ? cFired : table.Column(strMeasure);
  auto number = [](const std::string& str) { return atof(str.c_str()); };
  // Orders the axis by number, where "9.5" comes before "10", as plain text order would not. Texts
  // of equal value such as "100" and "100.0" are told apart as text, so both stay on the axis.
  auto byValue = [&](const std::string& a, const std::string& b) {
    return number(a) < number(b) || (number(a) == number(b) && a < b);
  };
  std::set<std::string, decltype(byValue)> xs(byValue), ys(byValue);
  // (price1, price2) -> (interval, volume) -> the measure summed over the days
  std::map<std::pair<std::string, std::string>,
           std::map<std::pair<std::string, std::string>, double>>
      cells;
  std::set<std::string> days;
  for (const auto& row : table.rows) {
    // Axes and days are taken from each row before its result is looked at, so a price pair
    // without a successful run still has its place and is drawn grey.
    xs.insert(row[c1]);
    ys.insert(row[c2]);
    days.insert(row[table.Column("day")]);
    if (row[cResult] != "ok") continue;
    // For "fired" a run counts 1 when the field holds anything, so the sum is the number of runs
    // that fired.
    const double f =
        strMeasure == "fired" ? (row[cFired].empty() ? 0.0 : 1.0) : number(row[cMeasure]);
    cells[{row[c1], row[c2]}][{row[cInterval], row[cVolume]}] += f;
  }
  std::map<std::pair<std::string, std::string>, double> values;
  // Both start at 0, so the colour scale includes zero even when all the values lie on one side of
  // it.
  double fMin = 0.0, fMax = 0.0;
  for (const auto& cell : cells) {
    double f = 0.0;
    // With two settings whose days sum to 4 and 8 the cell shows 6. A setting without a successful
    // run has no entry and does not pull the average down.
    for (const auto& one : cell.second) f += one.second;
    f /= static_cast<double>(cell.second.size());
    values[cell.first] = f;
    fMin = std::min(fMin, f);
    fMax = std::max(fMax, f);
  }
  const std::vector<std::string> x(xs.begin(), xs.end());
  const std::vector<std::string> y(ys.rbegin(), ys.rend());  // the highest Price 2 on top
  // The longer axis shares 640 pixels, within 14 to 48 per cell: 10 values give 48, 20 give 32 and
  // 100 give 14. The inner max avoids a division by zero for an empty table.
  const int nCell = std::max(
      14, std::min(48, 640 / std::max<int>(1, static_cast<int>(std::max(x.size(), y.size())))));
  // Room on the left for the Price 2 labels and above for the titles; the 150 and 70 below are for
  // the legend on the right and the Price 1 labels.
  const int nLeft = 80, nTop = 56;
  const int nWidth = nLeft + nCell * static_cast<int>(x.size()) + 150;
  const int nHeight = nTop + nCell * static_cast<int>(y.size()) + 70;
  const bool bDiverging = fMin < 0.0;
  const double fScale = std::max(std::fabs(fMin), std::fabs(fMax));
  // k runs from 0 at zero to 1 at the largest magnitude, so each channel stays within 0 to 255.
  // Zero is white; the far ends are (255, 65, 65) for negative values, (65, 175, 65) for positive
  // ones beside them, and (55, 115, 255) when there are no negative values.
  auto colour = [&](double f) {
    char sz[16];
    const double k = fScale > 0 ? std::fabs(f) / fScale : 0.0;
    int r, g, b;
    if (bDiverging && f < 0) {
      r = 255, g = static_cast<int>(255 - 190 * k), b = static_cast<int>(255 - 190 * k);
    } else if (bDiverging) {
      r = static_cast<int>(255 - 190 * k), g = static_cast<int>(255 - 80 * k),
      b = static_cast<int>(255 - 190 * k);
    } else {
      r = static_cast<int>(255 - 200 * k), g = static_cast<int>(255 - 140 * k), b = 255;
    }
    snprintf(sz, sizeof sz, "#%02x%02x%02x", r, g, b);
    return std::string(sz);
  };
  // Whole values are written without decimals, others with two: 3 gives "3" and 2.5 gives "2.50".
  auto text = [](double f) {
    char sz[32];
    snprintf(sz, sizeof sz, std::fabs(f - std::round(f)) < 1e-9 ? "%.0f" : "%.2f", f);
    return std::string(sz);
  };
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << nWidth << "\" height=\"" << nHeight
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << nLeft << "\" y=\"20\" font-size=\"14\">" << strTitle << "</text>\n"
      << "<text x=\"" << nLeft << "\" y=\"38\">" << strMeasure << " summed over " << days.size()
      << (days.size() == 1 ? " day" : " days")
      << ", averaged over the other settings; grey: no task</text>\n";
  for (size_t j = 0; j < y.size(); ++j) {
    const int yy = nTop + static_cast<int>(j) * nCell;
    // In SVG y is the text's baseline, so 4 pixels more bring the label to the middle of its row.
    out << "<text x=\"" << nLeft - 6 << "\" y=\"" << yy + nCell / 2 + 4 << "\" text-anchor=\"end\">"
        << y[j] << "</text>\n";
    for (size_t i = 0; i < x.size(); ++i) {
      const int xx = nLeft + static_cast<int>(i) * nCell;
      // A pair without a value had no run with the result "ok". The title element inside the
      // rectangle is what a browser shows when the mouse rests on the cell.
      const auto it = values.find({x[i], y[j]});
      out << "<rect x=\"" << xx << "\" y=\"" << yy << "\" width=\"" << nCell << "\" height=\""
          << nCell << "\" fill=\"" << (it == values.end() ? "#cccccc" : colour(it->second))
          << "\" stroke=\"white\"><title>Price 1 " << x[i] << ", Price 2 " << y[j] << ": "
          << (it == values.end() ? "no task" : text(it->second)) << "</title></rect>\n";
    }
  }
  const int yAxis = nTop + nCell * static_cast<int>(y.size());
  // Leaves out labels where the cells are narrow: 100 columns of 14 pixels make the picture 1630
  // wide, 100 * 40 / 1630 is 2, and every second label is drawn.
  const size_t nEvery = std::max<size_t>(1, x.size() * 40 / static_cast<size_t>(nWidth));
  for (size_t i = 0; i < x.size(); i += nEvery) {
    const int xx = nLeft + static_cast<int>(i) * nCell + nCell / 2;
    out << "<text x=\"" << xx << "\" y=\"" << yAxis + 14 << "\" text-anchor=\"middle\">" << x[i]
        << "</text>\n";
  }
  out << "<text x=\"" << nLeft << "\" y=\"" << yAxis + 34 << "\">Price 1 \u2192</text>\n"
      << "<text x=\"12\" y=\"" << nTop - 6 << "\">Price 2</text>\n";
  const int xLegend = nLeft + nCell * static_cast<int>(x.size()) + 20;
  // The middle entry is zero when there are negative values; otherwise fMin is 0 and fMax / 2 lies
  // halfway.
  const double legend[] = {fMax, bDiverging ? 0.0 : fMax / 2, fMin};
  for (int k = 0; k < 3; ++k) {
    const int yy = nTop + k * 22;
    out << "<rect x=\"" << xLegend << "\" y=\"" << yy << "\" width=\"16\" height=\"16\" fill=\""
        << colour(legend[k]) << "\" stroke=\"#999999\"/><text x=\"" << xLegend + 22 << "\" y=\""
        << yy + 12 << "\">" << text(legend[k]) << "</text>\n";
  }
  out << "</svg>\n";
}

// Returns 0 when all is done, 1 when playing or a worker failed, and 2 for bad input or an output
// that cannot be written. The workers run this same function with --as-worker added.
int RunSweep(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "ocohost sweep: plays the session for every combination of the settings given, on each "
      "day of its ticks apart, and writes one CSV row per combination and day (the run's "
      "summary); --svg draws a heat map over the Price 1 x Price 2 grid.",
      "ocohost sweep"};
  std::string strSession, strPrice1, strPrice2, strInterval, strVolume, strOut, strSvg;
  std::string strShard, strWorker, strPlugin, strSeparator, strMeasure = "pnl";
  std::vector<std::string> tickPaths;
  // hardware_concurrency may give 0 when the number is unknown, hence at least 1.
  int nWorkers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  long long nMaxRuns = kDefaultMaxRuns;
  bool bNoProgress = false;
  app.add_option("session", strSession, "the session file (TOML)")->required();
  // Given twice, the last one counts: a script can add to a command line it was handed.
  app.add_option("--price1", strPrice1, "Price 1 as A:B:STEP, e.g. 100:110:0.5")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--price2", strPrice2, "Price 2 as A:B:STEP")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--interval", strInterval, "seconds between sends, A:B:STEP (whole numbers)");
  app.add_option("--volume-per-order", strVolume, "volume per send, A:B:STEP (whole numbers)");
  app.add_option("--workers", nWorkers, "worker processes (default: the cores)")
      ->check(CLI::Range(1, 1024));
  app.add_option("--out", strOut, "the CSV file (default: stdout)");
  app.add_option("--svg", strSvg, "also draw the heat map (SVG)");
  app.add_option("--measure", strMeasure, MeasureHelp());
  app.add_option("--shard", strShard, "run only the K-th of N shares of the runs, as K/N");
  app.add_option("--max-runs", nMaxRuns, "refuse sweeps of more runs (default 100000)")
      ->check(CLI::Range(1LL, 1LL << 40));
  app.add_option("--ticks", tickPaths, "play these tick files or folders instead of the session's");
  app.add_option("--separator", strSeparator, "the tick files' separator (see ocohost --help)");
  app.add_option("--plugin", strPlugin, "the plug-in module to load (default: the built one)");
  app.add_flag("--no-progress", bNoProgress, "no progress bar on stderr");
  // The empty group keeps this option out of the help text.
  app.add_option("--as-worker", strWorker, "(for the sweep's own worker processes)")->group("");
  app.footer(
      "Runs are numbered price1, price2, interval, volume per order, day (the last changes "
      "fastest); the rows come in that order whatever the number of workers. --shard K/N takes "
      "the runs whose number is K-1 modulo N, so that N machines share a sweep; ocohost "
      "sweep-merge joins their CSV files.");
  // Otherwise an argument that begins with a slash, such as an absolute path, could be read as an
  // option on Windows.
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error. It gives 0 when help was asked for; its various error
    // codes all become 2.
    const int nCode = app.exit(e, out, err);
    return nCode == 0 ? 0 : 2;
  }
  auto bad = [&](const std::string& strWhat) {
    err << "ocohost sweep: " << strWhat << "\n";
    return 2;
  };
  Grid grid;
  std::string strError;
  if (!ParseRange(strPrice1, false, &grid.price1, &strError)) return bad("--price1: " + strError);
  if (!ParseRange(strPrice2, false, &grid.price2, &strError)) return bad("--price2: " + strError);
  for (const auto& values : {grid.price1, grid.price2}) {
    for (const std::string& str : values) {
      if (str.size() > 9) return bad(str + ": the price edit takes at most 9 characters");
    }
  }
  // One empty entry means the session's own value and keeps the number of runs from becoming 0.
  // ParseRange replaces it when the option is given.
  grid.interval = {""};
  grid.volume = {""};
  if (!strInterval.empty() && !ParseRange(strInterval, true, &grid.interval, &strError)) {
    return bad("--interval: " + strError);
  }
  if (!strVolume.empty() && !ParseRange(strVolume, true, &grid.volume, &strError)) {
    return bad("--volume-per-order: " + strError);
  }
  // Checked in long long here, because Play converts these texts with atoi into settings of the
  // order. The "" entry is passed over.
  for (const std::string& str : grid.interval) {
    if (!str.empty() && (atoll(str.c_str()) < 0 || atoll(str.c_str()) > 86400)) {
      return bad("--interval: " + str + " is not from 0 to 86400 seconds");
    }
  }
  for (const std::string& str : grid.volume) {
    if (!str.empty() && (atoll(str.c_str()) < 0 || atoll(str.c_str()) > (1 << 30))) {
      return bad("--volume-per-order: " + str + " is out of range");
    }
  }
  // Without --shard the sweep is share 1 of 1, which is all the runs.
  long long nShard = 1, nShards = 1;
  if (!strShard.empty() && !ParseShard(strShard, &nShard, &nShards)) {
    return bad("--shard: \"" + strShard + "\" is no K/N with 1 <= K <= N, like 2/8");
  }
  long long nWorker = 0, nWorkerCount = 0;
  if (!strWorker.empty() && !ParseShard(strWorker, &nWorker, &nWorkerCount)) {
    return bad("--as-worker: \"" + strWorker + "\" is no K/N");
  }
  if (!KnownMeasure(strMeasure))
    return bad("--measure: \"" + strMeasure + "\" is not " + MeasureHelp());

  PinSessionTimeZone();
  Session session;
  InputError error;
  if (!LoadSession(strSession, &session, &error)) {
    err << error.Text() << "\n";
    return 2;
  }
  if (!session.conditions.empty()) {
    return bad(session.strFile + ": a sweep varies one condition; this session has " +
               std::to_string(session.conditions.size()));
  }
  TickOptions tickOptions;
  if (!strSeparator.empty() && !SeparatorFromText(strSeparator, &tickOptions.cSeparator)) {
    return bad("--separator: \"" + strSeparator +
               "\" is none of comma, semicolon, tab or one character");
  }
  std::vector<Tick> ticks;
  if (!LoadTicks(session, tickPaths.empty() ? session.tickFiles : tickPaths, tickOptions, &ticks,
                 &error)) {
    err << error.Text() << "\n";
    return 2;
  }
  std::vector<std::vector<Tick>> days;
  // A new day begins where the date differs from that of the tick before, so ticks of one date
  // must stand together, or that date would count as two days. grid.days and days grow together
  // and keep the same positions.
  for (const Tick& tick : ticks) {
    if (grid.days.empty() || grid.days.back() != tick.nDate) {
      grid.days.push_back(tick.nDate);
      days.emplace_back();
    }
    days.back().push_back(tick);
  }
  // The days hold copies of the ticks; the swap gives the memory of the full list back, which
  // clear() need not do.
  std::vector<Tick>().swap(ticks);
  const long long nRuns = grid.Runs();
  if (nRuns > nMaxRuns) {
    return bad("the sweep has " + std::to_string(nRuns) + " runs (" +
               std::to_string(grid.price1.size()) + " x " + std::to_string(grid.price2.size()) +
               " prices, " + std::to_string(grid.interval.size() * grid.volume.size()) +
               " other settings, " + std::to_string(grid.days.size()) +
               " days), more than --max-runs " + std::to_string(nMaxRuns) + ": give --max-runs " +
               std::to_string(nRuns) + " to run it");
  }
  std::vector<long long> mine;
  // Share 2 of 3 in a sweep of 10 runs gets the runs 1, 4 and 7. Neighbouring runs go to different
  // shares, so the days are spread among them as well.
  for (long long n = nShard - 1; n < nRuns; n += nShards) mine.push_back(n);
  const std::string strModule = strPlugin.empty() ? DefaultModulePath() : strPlugin;

  RunPlayer player(session, grid, strModule);
  player.SetDayTicks(std::move(days));
  if (!strWorker.empty()) {
    // A worker takes every nWorkerCount-th entry of the shard's list, not of all run numbers: of
    // the runs 1, 4 and 7, worker 2 of 2 plays run 4.
    for (size_t i = static_cast<size_t>(nWorker - 1); i < mine.size();
         i += static_cast<size_t>(nWorkerCount)) {
      std::string strRow;
      if (!player.Play(grid.At(mine[i]), &strRow, &strError)) {
        err << "ocohost: " << strError << "\n";
        return 1;
      }
      out << strRow << "\n";
      // Hands each row over as soon as it is there, so the parent's progress moves with the runs
      // instead of when a buffer fills.
      out.flush();
    }
    return 0;
  }

  // Asked before the first run, so that a long sweep does not end at a path that cannot be
  // written. Workers have returned above and do not touch the output files.
  if (!OutputsWritable({strOut, strSvg}, err)) return 2;
  SweepTable table;
  table.columns.assign(std::begin(kColumns), std::end(kColumns));
  std::map<long long, std::vector<std::string>> rows;
  Progress progress(!bNoProgress && StderrIsTerminal() ? &err : nullptr,
                    static_cast<long long>(mine.size()));
  // No more workers than runs, so that none starts with nothing to do. With one or none left the
  // runs are played in this process.
  const long long nWorkerProcesses =
      std::min<long long>(nWorkers, static_cast<long long>(mine.size()));
  if (WorkersAvailable() && nWorkerProcesses > 1) {
    std::vector<std::vector<std::string>> args;
    for (long long k = 1; k <= nWorkerProcesses; ++k) {
      // Each worker gets the whole command line, --shard included, and so works out the same grid
      // and the same list of runs before it picks its part.
      std::vector<std::string> one(argv, argv + argc);
      one.push_back("--as-worker");
      one.push_back(std::to_string(k) + "/" + std::to_string(nWorkerProcesses));
      args.push_back(std::move(one));
    }
    std::vector<int> codes;
    const bool bStarted = RunWorkers(
        OcohostProgram(), args,
        [&](const std::string& strLine) {
          std::vector<std::string> fields = SplitCsv(strLine);
          // A line with another number of fields is not taken for a row. Should a real row be lost
          // this way, the comparison with mine.size() below finds it.
          if (fields.size() != table.columns.size()) return;
          rows[atoll(fields[0].c_str())] = std::move(fields);
          progress.Step();
        },
        &codes, &strError);
    progress.Done();
    if (!bStarted) {
      err << "ocohost sweep: " << strError << "\n";
      return 1;
    }
    // The first worker that failed decides: its 2 for bad input is passed on, any other code
    // becomes 1.
    for (size_t k = 0; k < codes.size(); ++k) {
      if (codes[k] != 0) {
        err << "ocohost sweep: worker " << k + 1 << " of " << codes.size() << " ended with "
            << codes[k] << "\n";
        return codes[k] == 2 ? 2 : 1;
      }
    }
    // Workers that all ended with 0 must also have given a row for each run; otherwise the CSV
    // would have gaps.
    if (rows.size() != mine.size()) {
      err << "ocohost sweep: the workers gave " << rows.size() << " of " << mine.size()
          << " runs\n";
      return 1;
    }
  } else {
    for (long long n : mine) {
      std::string strRow;
      if (!player.Play(grid.At(n), &strRow, &strError)) {
        progress.Done();
        err << "ocohost: " << strError << "\n";
        return 1;
      }
      // Goes through the same split as a worker's line, so the table is the same either way.
      rows[n] = SplitCsv(strRow);
      progress.Step();
    }
    progress.Done();
  }
  // The map gives the rows in ascending run number, which is the order the help text promises.
  for (auto& row : rows) table.rows.push_back(std::move(row.second));
  const std::string strTitle = (session.strTitle.empty() ? session.strFile : session.strTitle) +
                               (nShards > 1 ? " (shard " + strShard + ")" : "");
  return WriteOutputs(table, strOut, strSvg, strMeasure, strTitle, out, err) ? 0 : 2;
}

// Accepts the shards' files in any order and succeeds only when together they hold each run of the
// sweep. Returns 0, or 2 for bad input, missing runs or an output that cannot be written.
int RunSweepMerge(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "ocohost sweep-merge: joins the CSV files of a sweep's shards (ocohost sweep --shard K/N) "
      "into the file the whole sweep writes, and draws its heat map.",
      "ocohost sweep-merge"};
  std::vector<std::string> inputs;
  std::string strOut, strSvg, strMeasure = "pnl", strTitle = "sweep";
  app.add_option("shards", inputs, "the shards' CSV files")->required();
  app.add_option("--out", strOut, "the merged CSV file (default: stdout)");
  app.add_option("--svg", strSvg, "also draw the heat map (SVG)");
  app.add_option("--measure", strMeasure, MeasureHelp());
  app.add_option("--title", strTitle, "the heat map's title");
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int nCode = app.exit(e, out, err);
    return nCode == 0 ? 0 : 2;
  }
  if (!KnownMeasure(strMeasure)) {
    err << "ocohost sweep-merge: --measure: \"" << strMeasure << "\" is not " << MeasureHelp()
        << "\n";
    return 2;
  }
  SweepTable table;
  table.columns.assign(std::begin(kColumns), std::end(kColumns));
  std::map<long long, std::vector<std::string>> rows;
  // Where each run was first seen, as file and line, for the message about two rows that differ.
  std::map<long long, std::string> where;
  // Stays -1 until the first row tells how many runs the sweep has.
  long long nRuns = -1;
  auto fail = [&](const std::string& strFile, int nLine, const std::string& strField,
                  const std::string& strMessage) {
    err << InputError{strFile, nLine, strField, strMessage}.Text() << "\n";
    return 2;
  };
  for (const std::string& strFile : inputs) {
    // Binary mode leaves line ends as they are on every platform; a '\r' before the '\n' is taken
    // off below.
    std::ifstream in(strFile, std::ios::binary);
    if (!in) return fail(strFile, 0, "", "cannot open the file");
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
      ++nLine;
      if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
      // The first line must be the header exactly, so a file with other columns is refused before
      // a row is read.
      if (nLine == 1 && strLine != Header()) {
        return fail(strFile, 1, "", "not a sweep's CSV (its header differs)");
      }
      // Shards' outputs may come one after another in one file, each with its header.
      if (strLine.empty() || strLine == Header()) continue;
      std::vector<std::string> fields = SplitCsv(strLine);
      if (fields.size() != table.columns.size()) {
        return fail(strFile, nLine, "",
                    std::to_string(fields.size()) + " fields where the header has " +
                        std::to_string(table.columns.size()));
      }
      char* pEnd = nullptr;
      const long long nRun = strtoll(fields[0].c_str(), &pEnd, 10);
      const long long nOf = atoll(fields[1].c_str());
      // The run must be a number to its end and lie from 0 to below the sweep's total; the
      // completeness check after the loop builds on that.
      if (*pEnd != '\0' || nRun < 0 || nOf <= nRun)
        return fail(strFile, nLine, "run", "\"" + fields[0] + "\" is no run of " + fields[1]);
      // Each row carries the total of its sweep, so shards of sweeps with different totals are
      // noticed at the first row that disagrees.
      if (nRuns >= 0 && nOf != nRuns) {
        return fail(strFile, nLine, "runs",
                    "a sweep of " + fields[1] + " runs, where the files before are of " +
                        std::to_string(nRuns) + ": shards of different sweeps");
      }
      nRuns = nOf;
      const std::string strHere = strFile + ":" + std::to_string(nLine);
      const auto it = rows.find(nRun);
      // The same run twice with equal fields is accepted, so a shard given twice does no harm.
      // Different fields mean that the rows do not belong together.
      if (it != rows.end() && it->second != fields) {
        return fail(strFile, nLine, "run",
                    "run " + fields[0] + " differs from the one at " + where[nRun]);
      }
      where.emplace(nRun, strHere);
      rows[nRun] = std::move(fields);
    }
  }
  if (nRuns < 0) return fail(inputs.front(), 0, "", "no runs");
  // The run numbers are distinct and lie from 0 to nRuns - 1, so a full count means that none is
  // missing. With fewer the search stops at the first gap: runs 0, 1 and 3 of 4 give 2.
  if (static_cast<long long>(rows.size()) != nRuns) {
    long long nMissing = 0;
    while (rows.count(nMissing) != 0) ++nMissing;
    err << "ocohost sweep-merge: the files hold " << rows.size() << " of the sweep's " << nRuns
        << " runs; run " << nMissing << " is missing (a shard not run, or not given?)\n";
    return 2;
  }
  for (auto& row : rows) table.rows.push_back(std::move(row.second));
  return WriteOutputs(table, strOut, strSvg, strMeasure, strTitle, out, err) ? 0 : 2;
}

}  // namespace ocohost
