// Sweeps: ranges as typed, the same rows for one worker and for several, shards that merge into
// the single run's file, and the refusals.
#include "host/ocohost/sweep/sweep.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/ocohost/testing/run_ocohost.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunResult;
using test_support::RunWith;

// Checks the sweep from the typed range to the drawn heat map. The range and heat map tests call
// ParseRange and HeatMap directly, while the SweepTest fixture runs whole command lines over two
// days of ticks in a directory of its own and looks at exit codes, messages and files. The CSV of
// a single-worker run is the reference: more workers, and shards merged in several ways, have to
// give the same bytes. The refusal tests look for part of a message and, in most cases, for
// nothing else on the error output.
TEST(SweepRangeTest, ValuesAsTypedWithTheRangesDecimals) {
  struct Case {
    const char* pszText;
    // Decides whether a fraction is refused: the step 0.5 is fine in "100:101:0.5", where this is
    // false, and an error in "1:2:0.5", where it is true.
    bool bWhole;
    std::vector<std::string> values;  // empty: refused
    const char* pszError;
  } cases[] = {
      {"100:101:0.5", false, {"100.0", "100.5", "101.0"}, ""},
      {"99.95:100.05:0.05", false, {"99.95", "100.00", "100.05"}, ""},
      {"17400", false, {"17400"}, ""},
      {"-1:1:1", false, {"-1", "0", "1"}, ""},
      {"5:20:10", true, {"5", "15"}, ""},
      {"1:2", false, {}, "is no range A:B:STEP"},
      {"1:x:1", false, {}, "\"x\" in \"1:x:1\" is no number"},
      {"2:1:1", false, {}, "ends below its start"},
      {"1:2:0", false, {}, "the step must be above 0"},
      {"1:2:0.5", true, {}, "whole number"},
      {"0:10000000:1", true, {}, "more than a million"},
  };
  // The end of a range need not be hit: "5:20:10" stops at 15, since 25 lies beyond 20. The step's
  // decimals carry over to the values, so 100 with a step of 0.5 is written "100.0".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszText);
    std::vector<std::string> values;
    std::string strError;
    EXPECT_EQ(ParseRange(c.pszText, c.bWhole, &values, &strError), !c.values.empty());
    if (c.values.empty()) {
      EXPECT_NE(strError.find(c.pszError), std::string::npos) << strError;
    } else {
      EXPECT_EQ(values, c.values);
    }
  }
}

// The default session over two days: its own ticks, and the same walk a day later.
class SweepTest : public ::testing::Test {
 protected:
  // The test's name is part of the directory's name, so tests of this fixture do not write into
  // one another's files.
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("ocohost_sweep_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir / "days");
    const fs::path examples = fs::path(OCO_SOURCE_DIR) / "examples";
    m_strSession = (examples / "default.toml").string();
    const std::string strDay1 = ReadFile(examples / "default_ticks.csv");
    std::string strDay2 = strDay1;
    // Searching from the start again ends, because the new date does not contain the old one. Both
    // are 10 characters long, so the rest of the text keeps its place.
    for (size_t at; (at = strDay2.find("2024-01-02")) != std::string::npos;) {
      strDay2.replace(at, 10, "2024-01-03");
    }
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // sweep reads it. Binary mode keeps the line ends as they are in the string.
    std::ofstream(m_dir / "days" / "1.csv", std::ios::binary) << strDay1;
    std::ofstream(m_dir / "days" / "2.csv", std::ios::binary) << strDay2;
  }
  void TearDown() override {
    std::error_code error;
    // With an error code, remove_all reports a failure there instead of throwing, so a file that
    // cannot be deleted does not fail the test.
    fs::remove_all(m_dir, error);
  }

  // The base grid has 3 values of Price 1 (101, 101.5, 102), 2 of Price 2 (96, 97) and 2 days: 12
  // runs. The extra arguments come last, and tests repeat an option there, such as --price1, to
  // replace the one given here.
  RunResult Sweep(std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "sweep",        m_strSession,  "--ticks",  (m_dir / "days").string(),
        "--price1",     "101:102:0.5", "--price2", "96:97:1",
        "--no-progress"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunWith(args);
  }
  std::string Path(const std::string& strName) const { return (m_dir / strName).string(); }

  fs::path m_dir;
  std::string m_strSession;
};

TEST_F(SweepTest, SameRowsForOneWorkerAndSeveralAndForMergedShards) {
  const RunResult one =
      Sweep({"--workers", "1", "--out", Path("one.csv"), "--svg", Path("one.svg")});
  ASSERT_EQ(one.nCode, 0) << one.strErr;
  const std::string strOne = ReadFile(Path("one.csv"));
  // 3 x 2 prices on 2 days, and the header.
  EXPECT_EQ(std::count(strOne.begin(), strOne.end(), '\n'), 13) << strOne;
  // The bundled session's own run is among them: it fires on Price 1 at 09:42:11 on both days.
  EXPECT_NE(strOne.find(",2024-01-03,101.5,96,10,2000,ok,price1,09:42:11,101.50,3,5,"),
            std::string::npos)
      << strOne;
  EXPECT_NE(ReadFile(Path("one.svg")).find("<svg"), std::string::npos);

  const RunResult several = Sweep({"--workers", "3", "--out", Path("several.csv")});
  ASSERT_EQ(several.nCode, 0) << several.strErr;
  EXPECT_EQ(ReadFile(Path("several.csv")), strOne);

  std::vector<std::string> merge = {"sweep-merge"};
  for (int k = 4; k >= 1; --k) {  // any order
    const std::string strShard = Path("shard" + std::to_string(k) + ".csv");
    const RunResult shard =
        Sweep({"--shard", std::to_string(k) + "/4", "--workers", "2", "--out", strShard});
    ASSERT_EQ(shard.nCode, 0) << shard.strErr;
    merge.push_back(strShard);
  }
  std::vector<std::string> merged = merge;
  merged.insert(merged.end(), {"--out", Path("merged.csv"), "--svg", Path("merged.svg")});
  const RunResult joined = RunWith(merged);
  ASSERT_EQ(joined.nCode, 0) << joined.strErr;
  EXPECT_EQ(ReadFile(Path("merged.csv")), strOne);
  // The best cell is told on stdout beside a CSV file, the same for the merge of the shards.
  EXPECT_EQ(one.strOut.rfind("best pnl: Price 1 ", 0), 0u) << one.strOut;
  EXPECT_EQ(joined.strOut, one.strOut);
  // The shards' outputs one after another in one file, as GNU parallel gathers them.
  std::ofstream all(Path("all.csv"), std::ios::binary);
  for (size_t i = 1; i < merge.size(); ++i) all << ReadFile(merge[i]);
  all.close();
  const RunResult fromOne = RunWith({"sweep-merge", Path("all.csv")});
  ASSERT_EQ(fromOne.nCode, 0) << fromOne.strErr;
  EXPECT_EQ(fromOne.strOut, strOne);
  EXPECT_NE(fromOne.strErr.find(one.strOut), std::string::npos) << fromOne.strErr;
  // ... or with the headers after the first left out.
  std::ofstream bare(Path("bare.csv"), std::ios::binary);
  for (size_t i = 1; i < merge.size(); ++i) {
    const std::string strShard = ReadFile(merge[i]);
    bare << (i == 1 ? strShard : strShard.substr(strShard.find('\n') + 1));
  }
  bare.close();
  const RunResult fromBare = RunWith({"sweep-merge", Path("bare.csv")});
  ASSERT_EQ(fromBare.nCode, 0) << fromBare.strErr;
  EXPECT_EQ(fromBare.strOut, strOne);
  EXPECT_NE(strOne.find(",pnl,position,max_drawdown,net_pnl,sweep_id\n"), std::string::npos);
}

// A worker killed midway (at the kill point the state tests use, which every worker passes): it
// is named with how it ended, the sweep fails, and no file is written.
TEST_F(SweepTest, AWorkerThatDiesIsNamedAndTheSweepFails) {
#ifdef _WIN32
  // The variable is set in the test's own process, from which the processes it starts inherit it.
  _putenv("OCOHOST_KILL_AT=40");
#else
  setenv("OCOHOST_KILL_AT", "40", 1);
#endif
  const RunResult run = Sweep({"--workers", "2", "--out", Path("dead.csv")});
#ifdef _WIN32
  // On Windows an empty value removes the variable. It goes before the checks, so that neither a
  // failed check nor a later test meets a kill point that is still set.
  _putenv("OCOHOST_KILL_AT=");
#else
  unsetenv("OCOHOST_KILL_AT");
#endif
  EXPECT_EQ(run.nCode, 1);
  EXPECT_NE(run.strErr.find("ocohost sweep: worker 1 of 2 ended with 137\n"), std::string::npos)
      << run.strErr;
  EXPECT_FALSE(fs::exists(Path("dead.csv")));
}

// A plug-in that loads but gives no rule fails the sweep, here or in workers, which end as a
// failed play and are read back so; no file is written.
TEST_F(SweepTest, APluginThatGivesNoRuleFailsTheSweep) {
  const std::string strModule = test_support::NoRuleModule();
  struct Case {
    const char* pszWorkers;
    std::string strMessage;  // the workers' own go to the process's stderr
  } cases[] = {
      {"1", "ocohost: " + strModule + " does not give a trade rule (GetTradeRule returned null)\n"},
      {"2", "ocohost sweep: worker 1 of 2 ended with 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWorkers);
    const RunResult run =
        Sweep({"--workers", c.pszWorkers, "--plugin", strModule, "--out", Path("none.csv")});
    EXPECT_EQ(run.nCode, 1);
    EXPECT_EQ(run.strErr, c.strMessage);
    EXPECT_FALSE(fs::exists(Path("none.csv")));
  }
}

// Shards that are not one sweep: refused, each file named with its line, and nothing written.
TEST_F(SweepTest, MergeRefusesWhatIsNotOneSweep) {
  for (const char* pszShard : {"1/2", "2/2"}) {
    const std::string strName = std::string("shard") + pszShard[0] + ".csv";
    ASSERT_EQ(Sweep({"--shard", pszShard, "--workers", "1", "--out", Path(strName)}).nCode, 0);
  }
  // As many runs, over another grid.
  ASSERT_EQ(Sweep({"--price1", "101.5:102.5:0.5", "--shard", "2/2", "--workers", "1", "--out",
                   Path("other2.csv")})
                .nCode,
            0);
  auto idOf = [](const std::string& strCsv) { return strCsv.substr(strCsv.size() - 17, 16); };
  const std::string strShard1 = ReadFile(Path("shard1.csv"));
  const std::string strShard2 = ReadFile(Path("shard2.csv"));
  const std::string strId = idOf(strShard1);
  ASSERT_EQ(idOf(strShard2), strId);
  const size_t nLastRow = strShard2.rfind('\n', strShard2.size() - 2) + 1;
  auto write = [&](const std::string& strName, const std::string& strText) {
    std::ofstream(Path(strName), std::ios::binary) << strText;
    return Path(strName);
  };
  const struct {
    std::vector<std::string> files;
    std::string strMessage;
  } cases[] = {
      {{Path("shard1.csv"), Path("other2.csv")},
       "other2.csv:2: sweep_id: sweep " + idOf(ReadFile(Path("other2.csv"))) + ", where " +
           Path("shard1.csv") + ":2 is of sweep " + strId + ": shards of different sweeps"},
      {{Path("shard1.csv"), write("cut.csv", strShard2.substr(0, strShard2.size() - 1))},
       "cut.csv:7: the last line is cut (no line end)"},
      {{Path("shard1.csv"), write("short.csv", strShard2.substr(0, strShard2.size() - 9) + "\n")},
       "short.csv:7: sweep_id: \"" + strId.substr(0, 8) + "\" is no sweep's identity"},
      {{Path("shard1.csv"),
        write("torn.csv", strShard2.substr(0, strShard2.find(",ok,", nLastRow)) + "\n")},
       "torn.csv:7: 7 fields where the header has 20"},
      {{Path("shard1.csv"), Path("shard2.csv"), Path("shard1.csv")},
       "shard1.csv:2: run: run 0 comes twice, also at " + Path("shard1.csv") + ":2"},
      {{Path("shard2.csv")}, "the files hold 6 of the sweep's 12 runs; run 0 is missing"},
      {{Path("shard1.csv"),
        write("runs.csv", strShard1.substr(0, strShard1.find('\n') + 1) +
                              "1,99,2024-01-02,1,1,1,1,ok,,,,0,0,0,,0,0,0,0," + strId + "\n")},
       "runs.csv:2: runs: a sweep of 99 runs, where the files before are of 12: shards"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strMessage);
    std::vector<std::string> args = {"sweep-merge"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    args.insert(args.end(), {"--out", Path("merged.csv")});
    const RunResult run = RunWith(args);
    EXPECT_EQ(run.nCode, 2);
    EXPECT_NE(run.strErr.find(c.strMessage), std::string::npos) << run.strErr;
    EXPECT_EQ(std::count(run.strErr.begin(), run.strErr.end(), '\n'), 1) << run.strErr;
    EXPECT_FALSE(fs::exists(Path("merged.csv")));
    EXPECT_FALSE(fs::exists(Path("merged.csv.partial")));
  }
}

// Each case adds its arguments to the fixture's valid command line, so the added option is what
// gets refused. The limit of 11 is one below the grid's 12 runs, and the step 0.5, good for a
// price, is a fraction where --interval wants whole numbers.
TEST_F(SweepTest, BadInputIsOneMessageAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* pszMessage;
  } cases[] = {
      {{"--price1", "1:2"}, "ocohost sweep: --price1: \"1:2\" is no range A:B:STEP"},
      {{"--shard", "5/4"}, "--shard: \"5/4\" is no K/N"},
      {{"--max-runs", "11"},
       "the sweep has 12 runs (3 x 2 prices, 1 other settings, 2 days), "
       "more than --max-runs 11: give --max-runs 12 to run it"},
      {{"--interval", "1:5:0.5"}, "--interval: \"1:5:0.5\" holds a fraction"},
      {{"--measure", "luck"}, "--measure: \"luck\" is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszMessage);
    const RunResult run = Sweep(c.args);
    EXPECT_EQ(run.nCode, 2);
    EXPECT_NE(run.strErr.find(c.pszMessage), std::string::npos) << run.strErr;
    EXPECT_EQ(std::count(run.strErr.begin(), run.strErr.end(), '\n'), 1) << run.strErr;
  }
  // Runs without the fixture's options, because the session itself is at fault here: it has 3
  // conditions, and a sweep varies one.
  const RunResult conditions =
      RunWith({"sweep", (fs::path(OCO_SOURCE_DIR) / "examples" / "conditions.toml").string(),
               "--price1", "1", "--price2", "1"});
  EXPECT_EQ(conditions.nCode, 2);
  EXPECT_NE(conditions.strErr.find("a sweep varies one condition; this session has 3"),
            std::string::npos);
}

TEST(SweepHeatMapTest, OneCellPerPricePairGreyWithoutATask) {
  // Rows are matched to these columns by position. With pnl last, the same rows serve the fired
  // map too, whose columns end one field earlier.
  HeatMap heatMap(
      {"day", "price1", "price2", "interval", "volume_per_order", "result", "fired", "pnl"}, "pnl");
  HeatMap fired({"day", "price1", "price2", "interval", "volume_per_order", "result", "fired"},
                "fired");
  // The first two rows are one price pair on two days and share a cell: 100 and -50 add up to 50
  // in the pnl map, and one fired day out of two gives 1 in the fired map. The last row has no
  // task and no pnl, so its cell is grey instead of showing 0.
  for (const std::vector<std::string>& row :
       std::vector<std::vector<std::string>>{{"d1", "101", "96", "10", "0", "ok", "price1", "100"},
                                             {"d2", "101", "96", "10", "0", "ok", "", "-50"},
                                             {"d1", "102", "96", "10", "0", "ok", "price1", "-200"},
                                             {"d1", "96", "96", "10", "0", "no_task", "", ""}}) {
    heatMap.Add(row);
    fired.Add(row);
  }
  std::ostringstream svg;
  heatMap.Write(svg, "t");
  const std::string str = svg.str();
  EXPECT_NE(str.find("Price 1 101, Price 2 96: 50</title>"), std::string::npos) << str;
  EXPECT_NE(str.find("Price 1 102, Price 2 96: -200</title>"), std::string::npos);
  EXPECT_NE(str.find("fill=\"#cccccc\" stroke=\"white\"><title>Price 1 96, Price 2 96: no task"),
            std::string::npos);
  std::ostringstream firedSvg;
  fired.Write(firedSvg, "t");
  // A session's title is text, whatever it holds.
  std::ostringstream titled;
  // Write can be called again on the same map with another title; the rows added before stay in
  // it.
  fired.Write(titled, "Buy & hold <2024>");
  EXPECT_NE(titled.str().find(">Buy &amp; hold &lt;2024&gt;</text>"), std::string::npos);
  EXPECT_NE(firedSvg.str().find("Price 1 101, Price 2 96: 1</title>"), std::string::npos);
  // A narrow map is as wide as its title and the line below it need, so that they are drawn whole.
  auto width = [](const std::string& strSvg) {
    // Skips the 7 characters of width=" and reads the digits up to the closing quote, from the
    // first such attribute in the text.
    const size_t at = strSvg.find("width=\"") + 7;
    return std::stoi(strSvg.substr(at, strSvg.find('"', at) - at));
  };
  std::ostringstream longTitle;
  const std::string strLong = "8888.TW: Price 1 above, Price 2 below the open, sent at once";
  fired.Write(longTitle, strLong);
  const std::string strSubtitle =
      "fired summed over 2 days, averaged over the other settings; grey: no task";
  // The product is taken before the division, in whole numbers: the subtitle's 73 characters need
  // 80 + 73 * 11 * 6 / 10 = 561, and the long title's 60 need 80 + 60 * 14 * 6 / 10 = 584. The
  // title therefore decides the width of the second map, which must be wider than the first.
  EXPECT_GE(width(firedSvg.str()), 80 + static_cast<int>(strSubtitle.size()) * 11 * 6 / 10);
  EXPECT_GE(width(longTitle.str()), 80 + static_cast<int>(strLong.size()) * 14 * 6 / 10);
  EXPECT_GT(width(longTitle.str()), width(firedSvg.str()));
}

// The legend spans the values themselves, whatever their signs; a small grid shows them.
TEST(SweepHeatMapTest, TheLegendRunsFromTheRealMinimumToTheRealMaximum) {
  struct Case {
    const char* pszA;
    const char* pszB;
    std::vector<std::string> legend;  // top to bottom
  };
  const Case cases[] = {{"-13800", "-37100", {"-13800", "-25450", "-37100"}},
                        {"200", "800", {"800", "500", "200"}},
                        {"-100", "300", {"300", "0", "-100"}},
                        {"500", "500", {"500 everywhere"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszA);
    HeatMap heatMap(
        {"day", "price1", "price2", "interval", "volume_per_order", "result", "pnl", "fired"},
        "pnl");
    heatMap.Add({"d1", "101", "96", "10", "0", "ok", c.pszA, "price1"});
    heatMap.Add({"d1", "102", "96", "10", "0", "ok", c.pszB, "price1"});
    std::ostringstream svg;
    heatMap.Write(svg, "t");
    const std::string str = svg.str();
    std::vector<std::string> legend;
    for (size_t at = str.find("stroke=\"#999999\"/><text"); at != std::string::npos;
         at = str.find("stroke=\"#999999\"/><text", at + 1)) {
      const size_t open = str.find('>', str.find("<text", at)) + 1;
      legend.push_back(str.substr(open, str.find('<', open) - open));
    }
    EXPECT_EQ(legend, c.legend);
    // The lowest value has a colour: white would read as a cell without data.
    const std::string strLowest = c.legend.back().substr(0, c.legend.back().find(' '));
    const size_t nLowest =
        str.find("<title>Price 1 10" + std::string(strLowest == c.pszA ? "1" : "2"));
    ASSERT_NE(nLowest, std::string::npos);
    EXPECT_NE(str.rfind("fill=\"#ffffff\"", nLowest), str.rfind("fill=", nLowest));
    EXPECT_NE(str.find(std::string("class=\"cell-value\"")), std::string::npos);
    EXPECT_NE(str.find(std::string(">") + c.pszB + "</text>"), std::string::npos);
  }
}

// The best cell of the grid, averaged over the other settings, with its lowest and highest day;
// the lowest value is the best drawdown.
TEST(SweepHeatMapTest, TheBestCellIsNamedWithItsSpreadAndFramed) {
  const std::vector<std::string> columns = {
      "day", "price1", "price2", "interval", "volume_per_order", "result", "pnl", "max_drawdown"};
  const std::vector<std::vector<std::string>> rows = {
      // 101/96: day 1 (100 + 300) / 2 = 200, day 2 -50: 150 in all
      {"d1", "101", "96", "10", "0", "ok", "100", "40"},
      {"d1", "101", "96", "20", "0", "ok", "300", "40"},
      {"d2", "101", "96", "10", "0", "ok", "-50", "10"},
      {"d2", "101", "96", "20", "0", "ok", "-50", "10"},
      // 102/96: 150 too, later in grid order; 102/97 no task
      {"d1", "102", "96", "10", "0", "ok", "150", "5"},
      {"d1", "102", "96", "20", "0", "ok", "150", "5"},
      {"d1", "102", "97", "10", "0", "no_task", "", ""},
  };
  HeatMap pnl(columns, "pnl"), drawdown(columns, "max_drawdown");
  for (const std::vector<std::string>& row : rows) pnl.Add(row), drawdown.Add(row);
  EXPECT_EQ(pnl.BestText(),
            "best pnl: Price 1 101, Price 2 96: 150 over 2 days (per day -50 to 200)");
  const HeatMap::Best best = drawdown.BestCell();
  EXPECT_EQ(best.strPrice1, "102");
  EXPECT_EQ(best.fValue, 5.0);
  std::ostringstream svg;
  pnl.Write(svg, "t");
  // x 80, y 56 + one row (97 above 96), a cell of 48, framed inside.
  EXPECT_NE(svg.str().find("<rect class=\"best\" x=\"81\" y=\"105\""), std::string::npos)
      << svg.str();
  EXPECT_NE(svg.str().find(pnl.BestText()), std::string::npos);
  HeatMap none(columns, "pnl");
  none.Add(rows.back());
  EXPECT_FALSE(none.BestCell().bFound);
}

// On a grid of 51 Price 1 values the labels below it leave room between each other.
TEST(SweepHeatMapTest, AxisLabelsNeverRunTogether) {
  HeatMap heatMap({"day", "price1", "price2", "interval", "volume_per_order", "result", "pnl"},
                  "pnl");
  for (int i = 0; i <= 50; ++i) {
    char sz[16];
    snprintf(sz, sizeof sz, "%.1f", 99.0 + 0.1 * i);
    heatMap.Add({"d1", sz, "96", "10", "0", "ok", std::to_string(i)});
  }
  std::ostringstream svg;
  heatMap.Write(svg, "t");
  const std::string str = svg.str();
  const std::string strBelow = "\" text-anchor=\"middle\">";
  std::vector<std::pair<int, std::string>> labels;  // x, text
  for (size_t at = str.find(strBelow); at != std::string::npos; at = str.find(strBelow, at + 1)) {
    const size_t x = str.rfind("<text x=\"", at) + 9;
    const size_t open = at + strBelow.size();
    labels.push_back({std::stoi(str.substr(x)), str.substr(open, str.find('<', open) - open)});
  }
  ASSERT_GT(labels.size(), 5u);
  for (size_t i = 1; i < labels.size(); ++i) {
    // Half of each label's width (some 6.6 pixels a character at 11) and a gap between them.
    const int nNeed =
        static_cast<int>((labels[i - 1].second.size() + labels[i].second.size()) * 3.3) + 4;
    EXPECT_GE(labels[i].first - labels[i - 1].first, nNeed) << labels[i].second;
  }
}

}  // namespace
}  // namespace ocohost
