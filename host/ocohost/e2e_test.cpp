// ocohost as a whole: the command line's exit codes and messages, the bundled sessions, the
// plug-in's panel filled through its own controls, and the key events every bundled session
// gives with the real plug-in (the same list on both targets).
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/hostlib/quote_proxy.h"
#include "host/hostlib/registry.h"
#include "host/ocohost/command_line.h"
#include "host/ocohost/testing/run_ocohost.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/os/os.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/play/play_condition.h"
#include "host/ocohost/play/workstation.h"
#include "host/ocohost/reports/report_json.h"
#include "host/ocohost/run/run_session.h"
#include "src/rule/oco_ids.h"
#include "tests/support/cp950.h"

namespace ocohost {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunResult;
using test_support::RunWith;

fs::path Examples() { return fs::path(OCO_SOURCE_DIR) / "examples"; }

// A scratch folder that lives as long as the object. Its name comes from the running test, so it
// can only be made inside a test body or fixture, where current_test_info() is not null. Two of
// them in one test would share a folder.
class TempDir {
 public:
  TempDir() {
    m_path = fs::temp_directory_path() /
             ("ocohost_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates missing parents as well, which the parameterized tests need: their names hold a
    // slash, as in BundledSessionGivesItsKeyEvents/default, and so give a nested folder.
    fs::create_directories(m_path);
  }
  ~TempDir() {
    // With an error code remove_all does not throw on a file it cannot delete, which matters in a
    // destructor.
    std::error_code error;
    fs::remove_all(m_path, error);
  }
  std::string Write(const std::string& strName, const std::string& strText) const {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned. An existing file of that name is replaced.
    std::ofstream(m_path / strName, std::ios::binary) << strText;
    return (m_path / strName).string();
  }
  // Only builds the name; nothing is created, so it also serves for paths that must not exist yet.
  std::string Path(const std::string& strName) const { return (m_path / strName).string(); }

 private:
  fs::path m_path;
};

TEST(AppTest, BadInputGetsOneMessageAndExitCodeTwo) {
  TempDir dir;
  std::string strSession = ReadFile(Examples() / "default.toml");
  const std::string strTicks = "2024-01-02,09:00:00,8888.TW,98.00\n2024-01-02,09:00:01,8888.TW\n";
  strSession.replace(strSession.find("default_ticks.csv"), 17, "t.csv");
  dir.Write("t.csv", strTicks);
  const size_t nSide = strSession.find("side = \"B\"");
  const int nSideLine =
      static_cast<int>(std::count(strSession.begin(), strSession.begin() + nSide, '\n')) + 1;
  const size_t nTax = strSession.find("sell_tax_rate = 0.003");
  const int nTaxLine =
      static_cast<int>(std::count(strSession.begin(), strSession.begin() + nTax, '\n')) + 1;
  struct Case {
    const char* pszName;
    std::string strSession;
    std::string strExpected;  // the one line on stderr
  } cases[] = {
      {"missing column", strSession,
       dir.Path("t.csv") +
           ":2: 3 fields where date, time, symbol, price and an optional settlement are "
           "expected"},
      {"no word for the side", std::string(strSession).replace(nSide, 10, "side = \"K\""),
       dir.Path("s.toml") + ":" + std::to_string(nSideLine) +
           ": order.side: the plug-in has no word for \"K\"; use \"B\" or \"S\""},
      {"a market that takes lots away", strSession + "\n[market]\nlots_per_tick = -1\n",
       dir.Path("s.toml") + ":" +
           std::to_string(std::count(strSession.begin(), strSession.end(), '\n') + 3) +
           ": market.lots_per_tick: must be from 0 to 1073741824, not -1"},
      {"a rate above the whole value",
       std::string(strSession).replace(nTax, 21, "sell_tax_rate = 1.5"),
       dir.Path("s.toml") + ":" + std::to_string(nTaxLine) +
           ": costs.sell_tax_rate: must be a fraction from 0 to 1 (0.001425 for 0.1425 %)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const RunResult run = RunWith({dir.Write("s.toml", c.strSession)});
    EXPECT_EQ(run.nCode, 2);
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(run.strErr, c.strExpected + "\n");
  }
  EXPECT_EQ(RunWith({dir.Path("absent.toml")}).nCode, 2);
  EXPECT_EQ(RunWith({"--no-such-option"}).nCode, 2);
  // Read as unsigned, -1 would be taken as 2^64-1.
  const RunResult seed = RunWith({"--seed", "-1"});
  EXPECT_EQ(seed.nCode, 2);
  EXPECT_NE(seed.strErr.find("--seed: -1 is below 0"), std::string::npos) << seed.strErr;
}

// A module that loads but whose GetTradeRule gives no rule is told as one that cannot be loaded.
TEST(AppTest, APluginThatGivesNoRuleIsToldAndEndsWithExitCodeOne) {
  const std::string strModule = test_support::NoRuleModule();
  const RunResult run = RunWith({"--plugin", strModule, "-q"});
  EXPECT_EQ(run.nCode, 1);
  EXPECT_EQ(run.strOut, "");
  EXPECT_EQ(run.strErr, "ocohost: " + strModule +
                            " does not give a trade rule (GetTradeRule returned null)\n"
                            "ocohost: the session ended with an error (see the timeline)\n");
}

// A path that cannot be written is named before the work, which for a sweep may be hours.
TEST(AppTest, OutputsAndStateAreRefusedBeforeTheRun) {
  TempDir dir;
  const std::string strDefault = (Examples() / "default.toml").string();
  const std::string strConditions = (Examples() / "conditions.toml").string();
  const std::string strDefaultText = ReadFile(strDefault);
  const std::string strMissing = dir.Path("missing") + "/out";
  struct Case {
    const char* pszName;
    std::vector<std::string> args;
    std::string strExpected;  // the one line on stderr
  } cases[] = {
      {"json", {strDefault, "--json", strMissing}, "ocohost: cannot write " + strMissing},
      {"orders of conditions",
       {strConditions, "--orders-csv", strMissing},
       "ocohost: cannot write " + strMissing},
      {"folder as svg",
       {strDefault, "--svg", dir.Path("")},
       "ocohost: cannot write " + dir.Path("")},
      {"sweep heat map",
       {"sweep", strDefault, "--price1", "101:101.5:0.5", "--price2", "96:96:1", "--workers", "1",
        "--no-progress", "--out", "-", "--svg", strMissing},
       "ocohost: cannot write " + strMissing},
      {"json over the session",
       {strDefault, "--json", strDefault},
       "ocohost: --json " + strDefault + " is the session file " + strDefault +
           ": an output never overwrites an input"},
      {"log over the session",
       {strDefault, "--log", strDefault},
       "ocohost: --log " + strDefault + " is the session file " + strDefault +
           ": an output never overwrites an input"},
      {"sweep over the session",
       {"sweep", strDefault, "--price1", "101:101.5:0.5", "--price2", "96:96:1", "--workers", "1",
        "--no-progress", "--out", strDefault},
       "ocohost: --out " + strDefault + " is the session file " + strDefault +
           ": an output never overwrites an input"},
      {"two outputs, one new file",
       {strDefault, "--svg", dir.Path("one"), "--orders-csv", dir.Path(".") + "/one"},
       "ocohost: --svg and --orders-csv name one file, " + dir.Path(".") +
           "/one: give each its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const RunResult run = RunWith(c.args);
    EXPECT_EQ(run.nCode, 2);
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(run.strErr, c.strExpected + "\n");
  }
  EXPECT_EQ(ReadFile(strDefault), strDefaultText);
  EXPECT_FALSE(fs::exists(dir.Path("one")));
  // A folder that holds another session's task is not resumed against this one.
  ASSERT_EQ(
      RunWith({(Examples() / "price2.toml").string(), "-q", "--state", dir.Path("kept")}).nCode, 0);
  const RunResult other = RunWith({strDefault, "-q", "--state", dir.Path("kept")});
  EXPECT_EQ(other.nCode, 2);
  EXPECT_NE(other.strErr.find("ocohost: --state: " + dir.Path("kept") +
                              ": it was played against the session file "),
            std::string::npos)
      << other.strErr;
  // A writable path passes the check without a file left behind when the run fails later.
  EXPECT_EQ(
      RunWith({strDefault, "--json", dir.Path("j.json"), "--state", dir.Write("f", "")}).nCode, 2);
  EXPECT_FALSE(fs::exists(dir.Path("j.json")));
}

#ifndef _WIN32
// A device, a FIFO or a symlink named as an output is not ours to replace: the first two are
// written into as they are, once every other output is in place; a link's target is replaced
// and the link stays.
TEST(AppTest, OutputsThatAreNotRegularFilesAreWrittenIntoNotReplaced) {
  TempDir dir;
  const std::string strDefault = (Examples() / "default.toml").string();
  const std::string strFifo = dir.Path("orders.fifo");
  ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
  const std::string strTarget = dir.Write("events.json", "old");
  const std::string strLink = dir.Path("link.json");
  fs::create_symlink(strTarget, strLink);
  std::string strRead;
  bool bSvgInPlaceFirst = false;
  std::atomic<bool> bRead{false};
  std::thread reader([&] {
    const int fd = open(strFifo.c_str(), O_RDONLY);
    bSvgInPlaceFirst = fs::exists(dir.Path("chart.svg"));
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) strRead.append(buffer, n);
    close(fd);
    bRead = true;
  });
  // A link to a file not yet made makes it.
  fs::create_symlink("chart.svg", dir.Path("chart_link.svg"));
  const RunResult run = RunWith({strDefault, "-q", "--orders-csv", strFifo, "--json", strLink,
                                 "--svg", dir.Path("chart_link.svg")});
  // Frees the reader if the run never opened the FIFO.
  while (!bRead) {
    const int fd = open(strFifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  EXPECT_EQ(run.nCode, 0) << run.strErr;
  EXPECT_TRUE(fs::is_fifo(strFifo));
  EXPECT_EQ(strRead.rfind("batch,sequence,", 0), 0u) << strRead;
  EXPECT_TRUE(bSvgInPlaceFirst);
  EXPECT_TRUE(fs::is_symlink(strLink));
  EXPECT_TRUE(fs::is_symlink(dir.Path("chart_link.svg")));
  EXPECT_EQ(ReadFile(strTarget).rfind("{", 0), 0u);
  EXPECT_FALSE(fs::exists(strTarget + ".partial"));

  const std::string strNode = dir.Path("null");
  if (mknod(strNode.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    printf("no device node made here (%s): that case is not run\n", strerror(errno));
    return;
  }
  EXPECT_EQ(RunWith({strDefault, "-q", "--json", strNode}).nCode, 0);
  EXPECT_TRUE(fs::is_character_file(strNode));
  const RunResult twice = RunWith({strDefault, "-q", "--json", strNode, "--svg", strNode});
  EXPECT_EQ(twice.nCode, 2);
  EXPECT_EQ(twice.strErr,
            "ocohost: --json and --svg name one file, " + strNode + ": give each its own\n");
}
#endif

TEST(AppTest, HelpSaysWhatASessionHolds) {
  // Help counts as success and goes to stdout. The texts looked for come from the options as well
  // as from the footer, so a help section that is no longer joined to the footer is noticed.
  const RunResult run = RunWith({"--help"});
  EXPECT_EQ(run.nCode, 0);
  EXPECT_NE(run.strOut.find("A session is a TOML file"), std::string::npos);
  EXPECT_NE(run.strOut.find("--json"), std::string::npos);
  EXPECT_NE(run.strOut.find("[[restart]]"), std::string::npos);
  EXPECT_NE(run.strOut.find("a limit buy fills at the first tick at or below"), std::string::npos);
  EXPECT_NE(run.strOut.find("--orders-csv"), std::string::npos);
  EXPECT_NE(run.strOut.find("--seed"), std::string::npos);
}

TEST(AppTest, EveryBundledSessionAndItsTicksAreValid) {
  // These tests call the loaders directly, so they pin the time zone themselves.
  PinSessionTimeZone();
  int nSessions = 0;
  for (const auto& entry : fs::directory_iterator(Examples())) {
    // The tick files lie in the same folder and are reached through their sessions.
    if (entry.path().extension() != ".toml") continue;
    SCOPED_TRACE(entry.path().string());
    Session session;
    InputError error;
    ASSERT_TRUE(LoadSession(entry.path().string(), &session, &error)) << error.Text();
    std::vector<Tick> ticks;
    ASSERT_TRUE(LoadTicks(session, &ticks, &error)) << error.Text();
    ++nSessions;
  }
  // Guards against a loop that passes because it found nothing. A session added to or removed from
  // examples/ needs this number changed.
  EXPECT_EQ(nSessions, 4);
  EXPECT_EQ(fs::path(DefaultSessionPath()).filename(), "default.toml");
}

// The panel as the workstation fills it, read back from the plug-in's own controls.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { PinSessionTimeZone(); }
  // Both singletons are emptied so that the next test starts without this one's symbols and
  // quotes. The fixture's own members are still alive here and are destroyed after this returns.
  void TearDown() override {
    hostkit::QuoteProxy::Instance().Reset();
    hostkit::Registry::Instance().Clear();
  }

  // Opens the plug-in on a bundled session, optionally with one piece of its text swapped. Its
  // ASSERTs return from this helper only, so after a failure the calling test goes on with its
  // next line.
  void Open(const std::string& strName, const std::string& strEdit = "",
            const std::string& strBy = "") {
    InputError error;
    std::string strText = ReadFile(Examples() / strName);
    // Replaces the first occurrence only. The text has to be there: replace() throws when find()
    // gave npos, so a renamed key shows up as a failed test rather than as an edit that did
    // nothing.
    if (!strEdit.empty()) strText.replace(strText.find(strEdit), strEdit.size(), strBy);
    // The edited text is parsed from memory under the bundled file's own path, so no temporary
    // session is needed.
    ASSERT_TRUE(ParseSession(strText, (Examples() / strName).string(), &m_session, &error))
        << error.Text();
    hostkit::Registry& registry = hostkit::Registry::Instance();
    // The registry is filled before the workstation opens, in the same order as for a real run.
    registry.Clear();
    for (const auto& exchange : m_session.exchanges) registry.AddExchange(exchange);
    for (const auto& ladder : m_session.ladders) registry.AddLadder(ladder);
    for (const auto& symbol : m_session.symbols) registry.AddSymbol(symbol.kit);
    m_timeline = std::make_unique<Timeline>(m_session);
    m_workstation = std::make_unique<Workstation>(m_session, m_host, *m_timeline);
    std::string strError;
    ASSERT_TRUE(m_workstation->Open(DefaultModulePath(), &strError)) << strError;
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // workstation goes before the timeline, the host and the session it was constructed with.
  Session m_session;
  hostkit::KitRuleHost m_host;
  std::unique_ptr<Timeline> m_timeline;
  std::unique_ptr<Workstation> m_workstation;
};

TEST_F(PanelTest, SameSymbolConditionTypedIntoThePriceEdits) {
  Open("default.toml");
  EXPECT_FALSE(m_workstation->IsChecked(kOwnSymbolCheckID));
  EXPECT_TRUE(m_workstation->IsChecked(kSendAtOnceCheckID));
  EXPECT_EQ(m_workstation->ControlText(kTriggerEditID), Cp950("同交易商品"));
  EXPECT_EQ(m_workstation->ControlText(kPrice1EditID), "101.5");
  EXPECT_EQ(m_workstation->ControlText(kPrice2EditID), "96");
  EXPECT_EQ(m_timeline->Of(EventKind::PANEL).size(), 1u);
  EXPECT_EQ(m_timeline->Of(EventKind::MESSAGE).size(), 0u);
}

TEST_F(PanelTest, TriggerOfItsOwnChosenBySearchOrTyped) {
  for (bool bTyped : {false, true}) {
    SCOPED_TRACE(bTyped);
    if (bTyped) {
      Open("own_trigger.toml", "trigger_search = \"IXF.TF\"", "trigger = \"ixf\"");
    } else {
      Open("own_trigger.toml");
    }
    EXPECT_TRUE(m_workstation->IsChecked(kOwnSymbolCheckID));
    EXPECT_FALSE(m_workstation->IsChecked(kSendAtOnceCheckID));
    EXPECT_EQ(m_workstation->ControlText(kTriggerEditID), "IXF " + Cp950("指數期貨"));
    EXPECT_EQ(m_workstation->ControlText(kPrice1EditID), "17530");
    EXPECT_EQ(m_workstation->ControlText(kPrice2EditID), "17470");
    m_workstation.reset();
  }
}

// One line per key event: what a reader checks in the timeline, without GUIDs.
std::vector<std::string> KeyEvents(const nlohmann::json& doc) {
  // Takes a whole document or one entry of its "conditions" array, since both have "events" and
  // "summary". Kinds that are not named below are left out of the result.
  std::vector<std::string> lines;
  for (const nlohmann::json& e : doc["events"]) {
    const std::string strKind = e["kind"];
    // Skips the ten characters of the date and the separator: "2024-01-02 09:42:11" becomes
    // "09:42:11".
    const std::string strTime = std::string(e["time"]).substr(11);
    char sz[64];
    if (strKind == "task") {
      lines.push_back(strTime + " task status " + std::to_string(int(e["status"])));
    } else if (strKind == "status") {
      lines.push_back(strTime + " status " + std::to_string(int(e["status"])) + " " +
                      std::string(e["word"]));
    } else if (strKind == "fired") {
      // Only the first eight characters of the batch are kept, enough to tell one seed's GUID from
      // another's. The temporary string behind c_str() lives until the call has returned.
      snprintf(sz, sizeof sz, " fired side %d at %.2f mode %d batch %.8s", int(e["side"]),
               double(e["price"]), int(e["send_mode"]), std::string(e["batch"]).c_str());
      lines.push_back(strTime + sz);
    } else if (strKind == "confirm") {
      lines.push_back(strTime + (e["accepted"] ? " confirm yes" : " confirm no"));
    } else if (strKind == "send") {
      std::string str = strTime + " send";
      // Orders sent together share one line, so the expected lists also fix how the orders are
      // grouped into sends.
      for (const nlohmann::json& o : e["orders"]) {
        snprintf(sz, sizeof sz, " %s %d@%.2f", std::string(o["side"]).c_str(), int(o["lots"]),
                 double(o["price"]));
        str += sz;
      }
      lines.push_back(str);
    } else if (strKind == "restart") {
      lines.push_back(strTime + (e["sending"] ? " restart sending" : " restart"));
    } else if (strKind == "row") {
      const nlohmann::json& r = e["row"];
      lines.push_back(strTime + " row " + std::string(r["status"]) + " | " +
                      std::string(r["condition"]) + " | " + std::string(r["send_mode"]) + " | " +
                      std::string(r["volume"]));
    } else if (strKind == "message" || strKind == "error" || strKind == "no_task") {
      // These are dumped whole. The golden lists have none of them, so an unexpected message or
      // error fails the comparison and shows its full text in the output.
      lines.push_back(strTime + " " + strKind + " " + e.dump());
    } else if (strKind == "summary") {
      // This line carries no time, unlike the others.
      lines.push_back("summary " + std::to_string(int(e["orders"])) + " orders " +
                      std::to_string(int(e["lots"])) + " lots");
    }
  }
  // The closing line is built from the document's summary object and not from an event, so it is
  // present for every document.
  const nlohmann::json& s = doc["summary"];
  char sz[160];
  snprintf(sz, sizeof sz, "filled %d lots at %.4f, position %d, P&L %.2f, slippage %.4f",
           int(s["filled_lots"]), double(s["average_fill_price"]), int(s["position_lots"]),
           double(s["pnl"]), double(s["slippage_vs_send"]));
  lines.push_back(sz);
  return lines;
}

// What one bundled session must give: its lines from KeyEvents() and the exact bytes of its orders
// file.
struct Golden {
  const char* pszSession;
  std::vector<std::string> events;
  std::string strOrdersCsv;
};

// Worked out from the tick files: default fires at 09:42:11 on 101.50, and one tick up the
// ladder (0.5 from 100 on) is 102.00; own_trigger's index reaches 17530 at 09:28:54 while the
// stock last traded at 97.70, and two ticks of 0.1 give 97.90; price2 falls to 17440 at 09:13:44
// and one tick down is 17439. Seed 1 makes the task's GUID 910a2dec-... and the batch
// f893a2ee-...; every limit order is marketable when it arrives and fills at the last trade.
const char kCsvHeader[] =
    "batch,sequence,send_time,symbol,side,lots,price_type,price,time_in_force,send_price,outcome,"
    "filled_lots,fill_time,fill_price\n";

// The part of a row after its status, in the order KeyEvents() joins it: condition, send mode,
// volume. It stays the same from the first row to the last, while the status in front of it
// changes.
const char kDefaultRow[] = "現價 ≧ 101.5\r\n或\r\n現價 ≦ 96 | 直接下單 | 間隔 10 秒送出 2 張";
const char kOwnRow[] = "現價 ≧ 17530\r\n或\r\n現價 ≦ 17470 | 提示 | 間隔 5 秒送出 1 張";
const char kPrice2Row[] = "現價 ≧ 17650\r\n或\r\n現價 ≦ 17440 | 直接下單 | 間隔 2 秒送出 1 口";

// The sums can be checked by hand. default sends 2 lots every 10 seconds, so 5 lots go as 2, 2 and
// 1, at an average of (2 x 101.50 + 2 x 101.50 + 100.50) / 5 = 101.30. own_trigger averages (3 x
// 97.70 + 97.80) / 4 = 97.725. Slippage is 0 because every fill has the price in its send_price
// column. ConditionsTest takes the first entry for default.toml, so that one has to stay in front.
const Golden kGoldens[] = {
    {"default.toml",
     {"09:00:01 task status 1", std::string("09:00:01 row 洗價中 | ") + kDefaultRow,
      "09:42:11 fired side 1 at 101.50 mode 1 batch f893a2ee", "09:42:11 status 4 送單中",
      "09:42:11 send B 2@102.00", "09:42:21 send B 2@102.00", "09:42:31 send B 1@102.00",
      "09:42:31 status 8 已完成", std::string("11:05:59 row 已完成 | ") + kDefaultRow,
      "summary 3 orders 5 lots",
      "filled 5 lots at 101.3000, position 5, P&L 41000.00, slippage 0.0000"},
     std::string(kCsvHeader) +
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,1,2024-01-02 09:42:11,8888.TW,B,2,limit,102.00,ROD,"
         "101.50,filled,2,2024-01-02 09:42:11,101.50\n"
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,2,2024-01-02 09:42:21,8888.TW,B,2,limit,102.00,ROD,"
         "101.50,filled,2,2024-01-02 09:42:21,101.50\n"
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,3,2024-01-02 09:42:31,8888.TW,B,1,limit,102.00,ROD,"
         "100.50,filled,1,2024-01-02 09:42:31,100.50\n"},
    // Confirmed three seconds after the firing; the restart comes right after the first send and
    // the rebuilt task sends the three orders still held, each once.
    {"own_trigger.toml",
     {"09:00:03 task status 1", std::string("09:00:03 row 洗價中 | ") + kOwnRow,
      "09:28:54 fired side 1 at 17530.00 mode 2 batch f893a2ee", "09:28:54 status 2 下單確認中",
      "09:28:57 confirm yes", "09:28:57 status 4 送單中", "09:28:57 send B 1@97.90",
      "09:28:57 restart sending", std::string("09:28:57 row 送單中 | ") + kOwnRow,
      "09:28:58 send B 1@97.90", "09:29:02 send B 1@97.90", "09:29:07 send B 1@97.90",
      "09:29:07 status 8 已完成", std::string("10:50:37 row 已完成 | ") + kOwnRow,
      "summary 4 orders 4 lots",
      "filled 4 lots at 97.7250, position 4, P&L -2500.00, slippage 0.0000"},
     // The orders rebuilt from the stored string carry no batch.
     std::string(kCsvHeader) +
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,1,2024-01-03 09:28:57,8888.TW,B,1,limit,97.90,ROD,"
         "97.70,filled,1,2024-01-03 09:28:57,97.70\n"
         ",2,2024-01-03 09:28:58,8888.TW,B,1,limit,97.90,ROD,97.70,filled,1,2024-01-03 "
         "09:28:58,97.70\n"
         ",3,2024-01-03 09:29:02,8888.TW,B,1,limit,97.90,ROD,97.70,filled,1,2024-01-03 "
         "09:29:02,97.70\n"
         ",4,2024-01-03 09:29:07,8888.TW,B,1,limit,97.90,ROD,97.80,filled,1,2024-01-03 "
         "09:29:07,97.80\n"},
    {"price2.toml",
     {"08:45:01 task status 1", std::string("08:45:01 row 洗價中 | ") + kPrice2Row,
      "09:13:44 fired side 2 at 17440.00 mode 1 batch f893a2ee", "09:13:44 status 4 送單中",
      "09:13:44 send S 1@17439.00", "09:13:46 send S 1@17439.00", "09:13:48 send S 1@17439.00",
      "09:13:48 status 8 已完成", std::string("09:58:47 row 已完成 | ") + kPrice2Row,
      "summary 3 orders 3 lots",
      "filled 3 lots at 17440.0000, position -3, P&L 303.00, slippage 0.0000"},
     // A sell limit one tick below the market fills at the market's price.
     std::string(kCsvHeader) +
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,1,2024-01-04 09:13:44,IXF.TF,S,1,limit,17439,IOC,"
         "17440,filled,1,2024-01-04 09:13:44,17440\n"
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,2,2024-01-04 09:13:46,IXF.TF,S,1,limit,17439,IOC,"
         "17440,filled,1,2024-01-04 09:13:46,17440\n"
         "f893a2ee-fb32-455e-b1c1-8690ee42c90b,3,2024-01-04 09:13:48,IXF.TF,S,1,limit,17439,IOC,"
         "17440,filled,1,2024-01-04 09:13:48,17440\n"},
};

// Runs once for each entry of kGoldens; the instantiation at the end of the file names the runs.
class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, BundledSessionGivesItsKeyEvents) {
  const Golden& golden = GetParam();
  TempDir dir;
  const RunResult run =
      RunWith({(Examples() / golden.pszSession).string(), "--quiet", "--seed", "1", "--json",
               dir.Path("events.json"), "--orders-csv", dir.Path("orders.csv"), "--svg",
               dir.Path("chart.svg"), "--equity-csv", dir.Path("equity.csv")});
  EXPECT_EQ(run.nCode, 0) << run.strErr;
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("events.json")));
  // The equity CSV is the JSON's series, row for row, one second each, its deepest drawdown the
  // summary's.
  std::string strEquity = "time,equity,drawdown\n", strLast;
  double fDeepest = 0;
  for (const nlohmann::json& p : doc["equity_series"]["points"]) {
    const std::string strTime = p["time"];
    EXPECT_LT(strLast, strTime);
    strLast = strTime;
    strEquity += strTime + "," + p["equity"].dump() + "," + p["drawdown"].dump() + "\n";
    fDeepest = std::max(fDeepest, p["drawdown"].get<double>());
  }
  EXPECT_EQ(ReadFile(dir.Path("equity.csv")), strEquity);
  EXPECT_EQ(fDeepest, doc["summary"]["max_drawdown"].get<double>());
  EXPECT_EQ(KeyEvents(doc), golden.events);
  EXPECT_EQ(doc["schema_version"], 3);
  EXPECT_EQ(ReadFile(dir.Path("orders.csv")), golden.strOrdersCsv);
  // The chart: a marker for every send and every fill, a panel of its own for the ordered
  // symbol when it is not the trigger.
  const std::string strSvg = ReadFile(dir.Path("chart.svg"));
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = strSvg.find(part); at != std::string::npos; at = strSvg.find(part, at + 1)) {
      ++n;
    }
    return static_cast<int>(n);
  };
  const nlohmann::json& summary = doc["summary"];
  EXPECT_EQ(count("class=\"send\""), int(summary["orders"]));
  EXPECT_EQ(count("class=\"fill\""), int(summary["filled_orders"]));
  EXPECT_EQ(count("class=\"panel-title\""),
            summary["trigger_symbol"] == summary["ordered_symbol"] ? 1 : 2);
}

// A lot other than the product type's default: the plug-in's orders, the load warning and the
// P&L all count lots of the session's size.
TEST(LotTest, ThePluginTheWarningAndThePnLUseTheSessionsLot) {
  TempDir dir;
  const std::string strDefault = ReadFile(Examples() / "default.toml");
  dir.Write("t.csv", ReadFile(Examples() / "default_ticks.csv"));
  auto session = [&](const std::string& strType, int nLot, int nVolume) {
    std::string str = strDefault;
    str.replace(str.find("default_ticks.csv"), 17, "t.csv");
    str.replace(str.find("lot = 1000"), 10, "lot = " + std::to_string(nLot));
    str.replace(str.find("type = \"stock\""), 14, "type = \"" + strType + "\"");
    str.replace(str.find("volume = 5000"), 13, "volume = " + std::to_string(nVolume));
    str.replace(str.find("volume_per_order = 2000"), 23, "volume_per_order = 0");
    return str;
  };
  const struct Case {
    const char* pszName;
    std::string strSession;
    int nLot, nLots;
    std::string strWarning;  // "" for none
  } cases[] = {
      // The default for a stock is 1000: 500 would have been no order at all.
      {"stock of single shares", session("stock", 1, 500), 1, 500, ""},
      {"future of 50", session("future", 50, 120), 50, 2,
       "order.volume: 120 is not whole lots of 8888.TW (50 units a lot): the plug-in orders 2 "
       "lots (100)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const RunResult run =
        RunWith({dir.Write("s.toml", c.strSession), "--quiet", "--json", dir.Path("e.json")});
    ASSERT_EQ(run.nCode, 0) << run.strErr;
    EXPECT_EQ(run.strErr.find("warning") != std::string::npos, !c.strWarning.empty()) << run.strErr;
    if (!c.strWarning.empty()) {
      EXPECT_NE(run.strErr.find(c.strWarning), std::string::npos);
    }
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("e.json")));
    const nlohmann::json& summary = doc["summary"];
    EXPECT_EQ(summary["lot_size"], c.nLot);
    EXPECT_EQ(summary["lots"], c.nLots);
    ASSERT_EQ(summary["filled_lots"], c.nLots);
    const double fFill = summary["average_fill_price"], fMark = summary["mark_price"];
    EXPECT_NEAR(double(summary["pnl"]), c.nLots * c.nLot * (fMark - fFill), 1e-6);
  }
}

// The bundled stock session's broker: three buys of 203,000, 203,000 and 100,500 at 0.1425 %,
// no tax on buys, as worked out by hand; the net is the gross less them in every output.
TEST(CostsTest, TheDefaultSessionPaysItsBrokerOnEveryFill) {
  TempDir dir;
  const RunResult run =
      RunWith({(Examples() / "default.toml").string(), "--json", dir.Path("e.json")});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  const nlohmann::json summary = nlohmann::json::parse(ReadFile(dir.Path("e.json")))["summary"];
  EXPECT_NEAR(double(summary["costs"]["commission"]), 721.7625, 1e-6);
  EXPECT_EQ(summary["costs"]["tax"], 0.0);
  EXPECT_NEAR(double(summary["net_pnl"]), double(summary["pnl"]) - 721.7625, 1e-6);
  EXPECT_NE(run.strOut.find("costs     721.76: commission 721.76, tax 0.00, fees 0.00\n"),
            std::string::npos)
      << run.strOut;
}

// Everything a run writes, for comparing runs.
std::string Outputs(const TempDir& dir, const std::string& strSession, const char* pszSeed) {
  // The run is not quiet, so the printed timeline is compared as well. Each call writes over the
  // same three files, which keeps their paths equal between runs and is why their content is
  // returned at once. EXPECT is used because ASSERT cannot return from a function that has a
  // result.
  const RunResult run = RunWith({strSession, "--seed", pszSeed, "--json", dir.Path("e.json"),
                                 "--orders-csv", dir.Path("o.csv"), "--svg", dir.Path("c.svg")});
  EXPECT_EQ(run.nCode, 0) << run.strErr;
  return run.strOut + run.strErr + ReadFile(dir.Path("e.json")) + ReadFile(dir.Path("o.csv")) +
         ReadFile(dir.Path("c.svg"));
}

TEST(SeedTest, RunsWithOneSeedAreByteIdenticalAndOtherSeedsDiffer) {
  TempDir dir;
  // The restart makes the plug-in rebuild its task from the stored string in between.
  const std::string strSession = (Examples() / "own_trigger.toml").string();
  // The whole output is compared as one string, so a single differing byte in any report fails the
  // test.
  const std::string strFirst = Outputs(dir, strSession, "5");
  EXPECT_EQ(Outputs(dir, strSession, "5"), strFirst);
  EXPECT_NE(Outputs(dir, strSession, "6"), strFirst);
  // Without a seed the GUIDs are random again.
  const RunResult run = RunWith({strSession, "--quiet", "--json", dir.Path("e.json")});
  ASSERT_EQ(run.nCode, 0);
  // f893a2ee is how the batch begins with seed 1; a random GUID has practically no chance of
  // containing it.
  EXPECT_EQ(ReadFile(dir.Path("e.json")).find("f893a2ee"), std::string::npos);
}

// Checks the restart by counting the orders on both sides of it, without relying on their times.
TEST(RestartTest, EveryOrderIsSentExactlyOnceAcrossTheRestart) {
  TempDir dir;
  const RunResult run = RunWith(
      {(Examples() / "own_trigger.toml").string(), "--quiet", "--json", dir.Path("events.json")});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("events.json")));
  int nBefore = 0, nAfter = 0, nLots = 0;
  std::string strStored;
  for (const nlohmann::json& e : doc["events"]) {
    // The stored string doubles as the flag for "after the restart": it is empty until that event
    // is met. This relies on the events being listed in the order they happened.
    if (e["kind"] == "restart") strStored = e["stored"];
    if (e["kind"] != "send") continue;
    for (const nlohmann::json& o : e["orders"]) {
      (strStored.empty() ? nBefore : nAfter) += 1;
      nLots += int(o["lots"]);
    }
  }
  // The stored string names the three orders still held: volume and price, twice each.
  const std::string strProgress = strStored.substr(strStored.find("_#F08=") + 6);
  // Eight commas in all: two of the string's own and two for each of the three orders still held.
  // An order that was lost or stored twice would change the count by two.
  EXPECT_EQ(std::count(strProgress.begin(), strProgress.end(), ','), 2 + 2 * 3) << strStored;
  // One order before and three after make the four of the session; a repeated or dropped order
  // would show in one of the counts.
  EXPECT_EQ(nBefore, 1);
  EXPECT_EQ(nAfter, 3);
  EXPECT_EQ(nLots, 4);  // 4000 shares in lots of 1000
}

// A folder resumed after its run finished adds nothing and tells the run as it was: the restart
// the session made is in its timeline and nothing is warned of as never having happened.
TEST(RestartTest, AFinishedFolderResumedKeepsTheRestartItMade) {
  // The session's restart after its first send, and one at a time of day.
  const struct {
    const char* pszRestart;
    const char* pszAt;
    const char* pszResumed;  // where the finished run stored its last
  } kCases[] = {{"after_sends = 1", "2024-01-03T09:28:57", "2024-01-03T09:29:07"},
                {"at = 09:29:00", "2024-01-03T09:29:00", "2024-01-03T09:29:10"}};
  TempDir dir;
  fs::copy_file(Examples() / "own_trigger_ticks.csv", dir.Path("own_trigger_ticks.csv"));
  std::string strText = ReadFile((Examples() / "own_trigger.toml").string());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszRestart);
    std::string strCase = strText;
    strCase.replace(strCase.find("after_sends = 1"), 15, c.pszRestart);
    const std::string strSession = dir.Write("s.toml", strCase);
    fs::remove_all(dir.Path("state"));
    std::vector<nlohmann::json> docs;
    for (const char* pszJson : {"first.json", "again.json"}) {
      const RunResult run = RunWith({strSession, "--quiet", "--seed", "1", "--state",
                                     dir.Path("state"), "--json", dir.Path(pszJson)});
      ASSERT_EQ(run.nCode, 0) << run.strErr;
      EXPECT_EQ(run.strErr, "");
      docs.push_back(nlohmann::json::parse(ReadFile(dir.Path(pszJson))));
    }
    auto restarts = [](const nlohmann::json& doc) {
      std::vector<std::string> times;
      for (const nlohmann::json& e : doc["events"]) {
        if (e["kind"] == "restart") times.push_back(e["time"]);
      }
      return times;
    };
    EXPECT_EQ(restarts(docs[0]), (std::vector<std::string>{c.pszAt}));
    // The session's restart, once, then the one that reopened the folder.
    EXPECT_EQ(restarts(docs[1]), (std::vector<std::string>{c.pszAt, c.pszResumed}))
        << docs[1]["events"];
    // The same orders; the journal keeps no batch text.
    for (nlohmann::json& doc : docs) {
      for (nlohmann::json& o : doc["orders"]) o.erase("batch");
    }
    EXPECT_EQ(docs[1]["orders"], docs[0]["orders"]);
  }
}

// An order has one send time, the moment the host handed it over, in every output; the plug-in's
// own time for it is told as its due time where the two differ (after the restart).
TEST(RestartTest, AnOrderHandedOverLateKeepsItsDueTimeApart) {
  TempDir dir;
  const RunResult run = RunWith({(Examples() / "own_trigger.toml").string(), "--seed", "1",
                                 "--no-progress", "--json", dir.Path("e.json")});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  EXPECT_NE(
      run.strOut.find("09:28:58  send     1 order: 09:28:58 B 1 lot @ 97.90 (due 09:28:57)\n"),
      std::string::npos)
      << run.strOut;
  EXPECT_NE(run.strOut.find("order 2   09:28:58 B 1 lot @ 97.90 ROD (due 09:28:57): filled"),
            std::string::npos);
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("e.json")));
  std::vector<std::string> sends;
  for (const nlohmann::json& e : doc["events"]) {
    if (e["kind"] != "send") continue;
    const nlohmann::json& o = e["orders"][0];
    EXPECT_EQ(o["time"], e["time"]);
    sends.push_back(std::string(o["time"]) + (o.contains("due_time") ? " due " : "") +
                    o.value("due_time", ""));
  }
  EXPECT_EQ(sends, (std::vector<std::string>{"2024-01-03T09:28:57",
                                             "2024-01-03T09:28:58 due 2024-01-03T09:28:57",
                                             "2024-01-03T09:29:02", "2024-01-03T09:29:07"}));
  EXPECT_EQ(doc["orders"][1]["send_time"], "2024-01-03T09:28:58");
}

// A run over a trading week: every time a person reads carries its date, the zone is named once.
TEST(DatesTest, AFiveDaySessionDatesEveryTime) {
  TempDir dir;
  const fs::path testdata = fs::path(OCO_SOURCE_DIR) / "host" / "ocohost" / "testdata";
  const RunResult run =
      RunWith({(testdata / "five_days.toml").string(), "--seed", "1", "--no-progress", "--json",
               dir.Path("e.json"), "--svg", dir.Path("c.svg")});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  // From the first event on: the session's path and the plug-in's lie where the build put them.
  auto events = [](std::string str) {
    str.erase(0, str.find('\n', str.find('\n') + 1) + 1);
    const size_t at = str.find(" from ", str.find("  plugin  "));
    return str.erase(at + 6, str.find('\n', at) - at - 6);
  };
  EXPECT_NE(run.strOut.find(", 69 ticks from 2024-01-08 09:00:01 to 2024-01-12 13:29:58, times in "
                            "Asia/Taipei (UTC+08:00)\n"),
            std::string::npos);
  EXPECT_EQ(events(run.strOut), events(ReadFile((testdata / "five_days_stdout.txt").string())));
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("e.json")));
  EXPECT_EQ(doc["time_zone"], "Asia/Taipei (UTC+08:00)");
  const std::string strSvg = ReadFile(dir.Path("c.svg"));
  EXPECT_NE(strSvg.find(">fired 2024-01-08 09:08:08 at 97.50</text>"), std::string::npos);
  EXPECT_NE(strSvg.find("2024-01-12 13:29:58 Asia/Taipei (UTC+08:00); fired on Price 2 at "
                        "2024-01-08 09:08:08"),
            std::string::npos);
}

// A restart reaches every condition: each let its rule and window go once its task was made,
// and has them made again to rebuild the task, which then fires as it would have.
TEST(ConditionsTest, ARestartRebuildsEveryConditionsTask) {
  TempDir dir;
  dir.Write("default_ticks.csv", ReadFile(Examples() / "default_ticks.csv"));
  const std::string strPath = dir.Write("restart.toml", ReadFile(Examples() / "conditions.toml") +
                                                            "\n[[restart]]\nat = \"09:30:00\"\n");
  const RunResult run = RunWith({strPath, "--no-progress"});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  size_t nRestarts = 0;
  for (size_t at = run.strOut.find("  restart  "); at != std::string::npos;
       at = run.strOut.find("  restart  ", at + 1)) {
    ++nRestarts;
  }
  EXPECT_EQ(nRestarts, 3u) << run.strOut;
  EXPECT_NE(run.strOut.find("== totals: 3 conditions, 3 fired (2 on Price 1, 1 on Price 2); 7 "
                            "orders"),
            std::string::npos)
      << run.strOut;
}

// A session of several conditions plays each of them as it would play alone: the same key
// events, though the ticks reach each condition among the others.
TEST(ConditionsTest, EachConditionPlaysAsItWouldAlone) {
  TempDir dir;
  const std::string strSession = (Examples() / "conditions.toml").string();
  const RunResult run =
      RunWith({strSession, "--quiet", "--json", dir.Path("all.json"), "--orders-csv",
               dir.Path("orders.csv"), "--equity-csv", dir.Path("equity.csv")});
  ASSERT_EQ(run.nCode, 0) << run.strErr;
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir.Path("all.json")));
  ASSERT_EQ(doc["conditions"].size(), 3u);
  // The batch texts come from one sequence of GUIDs that the conditions share: left out.
  auto events = [](std::vector<std::string> lines) {
    for (std::string& str : lines) {
      const size_t at = str.find(" batch ");
      if (at != std::string::npos) str.erase(at);
    }
    return lines;
  };
  EXPECT_EQ(events(KeyEvents(doc["conditions"][0])), events(kGoldens[0].events));
  const std::string strOrders = ReadFile(dir.Path("orders.csv"));
  EXPECT_EQ(strOrders.rfind("condition,", 0), 0u) << strOrders;
  const std::string strEquity = ReadFile(dir.Path("equity.csv"));
  EXPECT_EQ(strEquity.rfind("condition,time,equity,drawdown\n", 0), 0u) << strEquity;
  EXPECT_NE(strEquity.find("\n1,2024-"), std::string::npos);
  EXPECT_EQ(std::count(strOrders.begin(), strOrders.end(), '\n'), 1 + 7) << strOrders;
  EXPECT_EQ(doc["totals"]["fired"], 3);
  EXPECT_EQ(doc["totals"]["orders"], 7);
  // The layout of one condition's document: its keys in order, the totals' P&L rounded alike.
  const nlohmann::ordered_json ordered =
      nlohmann::ordered_json::parse(ReadFile(dir.Path("all.json")));
  auto keys = [](const nlohmann::ordered_json& j) {
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
  };
  EXPECT_EQ(keys(ordered),
            (std::vector<std::string>{"schema_version", "schema", "session", "title", "ticks",
                                      "time_zone", "conditions", "totals"}));
  EXPECT_EQ(keys(ordered["conditions"][0]),
            (std::vector<std::string>{"name", "summary", "orders", "equity_series", "events"}));
  double fPnL = 0;
  for (const auto& one : doc["conditions"]) fPnL += one["summary"]["pnl"].get<double>();
  EXPECT_EQ(doc["totals"]["pnl"].get<double>(), std::round(fPnL * 100) / 100);

  PinSessionTimeZone();
  Session session;
  InputError error;
  ASSERT_TRUE(LoadSession(strSession, &session, &error)) << error.Text();
  std::vector<Tick> ticks;
  ASSERT_TRUE(LoadTicks(session, &ticks, &error)) << error.Text();
  for (size_t i = 1; i < session.conditions.size(); ++i) {
    SCOPED_TRACE(i);
    const Session alone = ConditionSession(session, i);
    hostkit::Registry& registry = hostkit::Registry::Instance();
    registry.Clear();
    for (const auto& exchange : alone.exchanges) registry.AddExchange(exchange);
    for (const auto& ladder : alone.ladders) registry.AddLadder(ladder);
    for (const auto& symbol : alone.symbols) registry.AddSymbol(symbol.kit);
    hostkit::QuoteProxy::Instance().Reset();
    Timeline timeline(alone);
    hostkit::KitRuleHost host;
    PlayRequest request;
    request.strModulePath = DefaultModulePath();
    const PlayResult played = PlayCondition(alone, ticks, request, host, timeline);
    ASSERT_TRUE(played.bStarted) << played.strError;
    ASSERT_EQ(played.eEnd, PlayEnd::kPlayed);
    std::ostringstream json;
    WriteJson(json, timeline, ticks);
    EXPECT_EQ(events(KeyEvents(doc["conditions"][i])),
              events(KeyEvents(nlohmann::json::parse(json.str()))));
  }
  hostkit::Registry::Instance().Clear();
}

// GoogleTest allows only letters, digits and underscores in these names, so the extension is cut
// off: default.toml runs as Sessions/GoldenTest.BundledSessionGivesItsKeyEvents/default. A session
// name with a hyphen would not be accepted.
INSTANTIATE_TEST_SUITE_P(Sessions, GoldenTest, ::testing::ValuesIn(kGoldens), [](const auto& info) {
  std::string str = info.param.pszSession;
  return str.substr(0, str.find('.'));
});

}  // namespace
}  // namespace ocohost
