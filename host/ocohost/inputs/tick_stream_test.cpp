// Ticks handed on as they are read: the same ticks as the array, in bounded batches, faults
// found across batch and file boundaries, lines bounded, devices refused, pipes and standard
// input read as they come.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/ocohost/inputs/tick_reader.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/inputs/two_symbols_test_session.h"
#include "host/ocohost/os/os.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef OCO_SOURCE_DIR
#define OCO_SOURCE_DIR "."
#endif

namespace ocohost {
namespace {

namespace fs = std::filesystem;

// Keeps every tick and the size of every batch; stops after nStopAfter batches when not 0.
class RecordingSink : public TickSink {
 public:
  bool Take(const Tick* pTicks, size_t nTicks) override {
    ticks.insert(ticks.end(), pTicks, pTicks + nTicks);
    batches.push_back(nTicks);
    return nStopAfter == 0 || batches.size() < nStopAfter;
  }
  std::vector<Tick> ticks;
  std::vector<size_t> batches;
  size_t nStopAfter = 0;
};

// Field by field: a tick's padding is no part of it.
bool SameTicks(const std::vector<Tick>& a, const std::vector<Tick>& b) {
  auto same = [](const Tick& x, const Tick& y) {
    return x.t == y.t && x.nDate == y.nDate && x.nTime == y.nTime && x.nRaw == y.nRaw &&
           x.nSymbol == y.nSymbol && x.nLine == y.nLine && x.nMilli == y.nMilli &&
           x.cSettlement == y.cSettlement;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

// A row of 8888.TW at second nSecond of the day.
std::string Row(int nDate, int nSecond, const char* pszPrice) {
  char line[64];
  snprintf(line, sizeof line, "%04d-%02d-%02d,%02d:%02d:%02d,8888.TW,%s\n", nDate / 10000,
           nDate / 100 % 100, nDate % 100, 9 + nSecond / 3600, nSecond / 60 % 60, nSecond % 60,
           pszPrice);
  return line;
}

std::string Rows(int nDate, int nFirst, int nCount) {
  std::string str;
  for (int i = 0; i < nCount; ++i) str += Row(nDate, nFirst + i, i % 2 == 0 ? "1" : "1.5");
  return str;
}

class TickStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PinSessionTimeZone();
    char szTemplate[] = "/tmp/ocohost_stream_XXXXXX";
#ifdef _WIN32
    m_dir = fs::temp_directory_path() /
            ("ocohost_stream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    (void)szTemplate;
#else
    ASSERT_NE(mkdtemp(szTemplate), nullptr);
    m_dir = szTemplate;
#endif
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(m_dir, error);
  }
  std::string Write(const std::string& strName, const std::string& strText) {
    fs::create_directories((m_dir / strName).parent_path());
    std::ofstream(m_dir / strName, std::ios::binary) << strText;
    return (m_dir / strName).string();
  }
  Session m_session = TwoSymbols();
  fs::path m_dir;
};

TEST_F(TickStreamTest, HandsTheTicksLoadTicksReadsInBoundedBatches) {
  // The bundled sessions' files, and a folder of three days whose files end mid-batch.
  std::vector<std::pair<Session, std::vector<std::string>>> inputs;
  for (const char* pszSession :
       {"examples/default.toml", "examples/own_trigger.toml", "examples/price2.toml",
        "host/ocohost/testdata/five_days.toml", "host/ocohost/testdata/split_confirmed.toml"}) {
    Session session;
    InputError error;
    ASSERT_TRUE(LoadSession(std::string(OCO_SOURCE_DIR) + "/" + pszSession, &session, &error))
        << error.Text();
    inputs.emplace_back(session, session.tickFiles.empty()
                                     ? std::vector<std::string>{session.strTickFile}
                                     : session.tickFiles);
  }
  Write("days/2024-01-02.csv", "date,time,symbol,price\n" + Rows(20240102, 0, kTickBatch + 7));
  Write("days/2024-01-03.csv", Rows(20240103, 0, 5));
  Write("days/2024-01-04.csv", "# a day\n" + Rows(20240104, 0, kTickBatch * 2 - 3));
  inputs.emplace_back(m_session, std::vector<std::string>{(m_dir / "days").string()});

  // The array's ticks are made where the sink's are not, by either kind of row reading.
  for (const auto& [session, paths] : inputs) {
    for (bool bGeneral : {false, true}) {
      SCOPED_TRACE(paths[0] + (bGeneral ? " (general rows)" : ""));
      TickOptions options;
      options.bGeneralRowsOnly = bGeneral;
      std::vector<Tick> loaded;
      InputError error;
      ASSERT_TRUE(LoadTicks(session, paths, options, &loaded, &error)) << error.Text();
      RecordingSink sink;
      ASSERT_TRUE(StreamTicks(session, paths, options, sink, &error)) << error.Text();
      EXPECT_TRUE(SameTicks(sink.ticks, loaded));
      // Every batch full but the last: the files' ends do not cut them.
      for (size_t i = 0; i < sink.batches.size(); ++i) {
        EXPECT_EQ(sink.batches[i] == kTickBatch, i + 1 < sink.batches.size()) << i;
      }
    }
  }

  // A sink that stops after its first batch ends the reading there, and that is no fault.
  RecordingSink stopping;
  stopping.nStopAfter = 1;
  InputError error;
  ASSERT_TRUE(StreamTicks(m_session, {(m_dir / "days").string()}, TickOptions(), stopping, &error));
  EXPECT_EQ(stopping.batches, std::vector<size_t>{kTickBatch});
}

// The ticks of each date, in order.
std::vector<std::vector<Tick>> ByDate(const std::vector<Tick>& ticks) {
  std::vector<std::vector<Tick>> days;
  for (const Tick& tick : ticks) {
    if (days.empty() || days.back().back().nDate != tick.nDate) days.emplace_back();
    days.back().push_back(tick);
  }
  return days;
}

TEST_F(TickStreamTest, EachDayFoundIsReadAsLoadTicksReadsIt) {
  std::vector<std::pair<Session, std::vector<std::string>>> inputs;
  for (const char* pszSession : {"examples/default.toml", "host/ocohost/testdata/five_days.toml",
                                 "host/ocohost/testdata/split_confirmed.toml"}) {
    Session session;
    InputError error;
    ASSERT_TRUE(LoadSession(std::string(OCO_SOURCE_DIR) + "/" + pszSession, &session, &error))
        << error.Text();
    inputs.emplace_back(session, session.tickFiles);
  }
  // Daily files: a byte-order mark, comments and blank lines before a header; none; the 4th
  // going on into the next file; a quoted header, which is read from the file's start.
  Write("days/a.csv", "\xEF\xBB\xBF# by hand\r\n  \r\ndate,time,symbol,price\r\n" +
                          Rows(20240102, 0, kTickBatch + 7) + Rows(20240103, 0, 9));
  Write("days/b.csv", Rows(20240103, 9, 5) + Rows(20240104, 0, 3));
  Write("days/c.csv", "# more\n" + Rows(20240104, 3, 4) + Rows(20240105, 0, 2));
  Write("days/d.csv", "\"date\",time,symbol,price\n" + Rows(20240108, 0, 3) + Rows(20240109, 0, 3));
  inputs.emplace_back(m_session, std::vector<std::string>{(m_dir / "days").string()});

  for (const auto& [session, paths] : inputs) {
    for (bool bGeneral : {false, true}) {
      SCOPED_TRACE(paths[0] + (bGeneral ? " (general rows)" : ""));
      TickOptions options;
      options.bGeneralRowsOnly = bGeneral;
      std::vector<Tick> loaded;
      InputError error;
      ASSERT_TRUE(LoadTicks(session, paths, options, &loaded, &error)) << error.Text();
      const std::vector<std::vector<Tick>> days = ByDate(loaded);
      std::vector<DaySpan> spans;
      ASSERT_TRUE(FindDays(session, paths, options, &spans, &error)) << error.Text();
      ASSERT_EQ(spans.size(), days.size());
      for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(DateText(spans[i].nDate));
        EXPECT_EQ(spans[i].nDate, days[i][0].nDate);
        EXPECT_EQ(spans[i].nTicks, static_cast<long long>(days[i].size()));
        std::vector<Tick> day;
        ASSERT_TRUE(ReadDay(session, paths, options, spans[i], &day, &error)) << error.Text();
        EXPECT_TRUE(SameTicks(day, days[i]));
      }
    }
  }
  // The files of the days that begin in a file's middle.
  std::vector<DaySpan> spans;
  InputError error;
  ASSERT_TRUE(FindDays(m_session, {(m_dir / "days").string()}, TickOptions(), &spans, &error));
  ASSERT_EQ(spans.size(), 6u);
  EXPECT_EQ(spans[1].nFile, 0u);
  EXPECT_EQ(spans[2].nFile, 1u);
  EXPECT_EQ(spans[4].nFile, 3u);
}

// The rows before the day are passed over unread; a file that no longer holds the day is told.
TEST_F(TickStreamTest, ADayIsReadFromItsFirstRow) {
  const std::string strRows = Rows(20240102, 0, 6);
  const std::string strFile =
      Write("t.csv", "date,time,symbol,price\n" + strRows + Rows(20240103, 0, 4));
  std::vector<DaySpan> spans;
  std::vector<Tick> loaded, day;
  InputError error;
  ASSERT_TRUE(FindDays(m_session, {strFile}, TickOptions(), &spans, &error));
  ASSERT_TRUE(LoadTicks(m_session, {strFile}, TickOptions(), &loaded, &error));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[1].nLine, 8);

  Write("t.csv", "date,time,symbol,price\n" + std::string(6, '\n') + Rows(20240103, 0, 4));
  ASSERT_TRUE(ReadDay(m_session, {strFile}, TickOptions(), spans[1], &day, &error));
  EXPECT_TRUE(SameTicks(day, ByDate(loaded)[1]));

  Write("t.csv", "date,time,symbol,price\n" + strRows + Rows(20240103, 0, 3));
  EXPECT_FALSE(ReadDay(m_session, {strFile}, TickOptions(), spans[1], &day, &error));
  EXPECT_TRUE(day.empty());
  EXPECT_EQ(error.Text(), strFile +
                              ":8: has changed: it no longer holds the ticks of 2024-01-03 "
                              "it held when first read");
}

struct BoundaryCase {
  const char* pszName;
  bool bTwoFiles;  // the second row in a file of its own
  bool bGoesBack;  // else it repeats the row before it
};

const BoundaryCase kBoundaryCases[] = {
    {"BackAcrossABatch", false, true},
    {"RepeatAcrossABatch", false, false},
    {"BackAcrossFiles", true, true},
    {"RepeatAcrossFiles", true, false},
};

class TickStreamBoundaryTest : public TickStreamTest,
                               public ::testing::WithParamInterface<BoundaryCase> {};

// The row after the first full batch goes back in time, or repeats the batch's last row: told
// as LoadTicks tells it, with the batch before it handed over.
TEST_P(TickStreamBoundaryTest, FaultsAcrossTheBoundaryAreFound) {
  const BoundaryCase& c = GetParam();
  std::string strFirst = Rows(20240102, 0, kTickBatch);
  const std::string strLast = Row(20240102, kTickBatch - 1, kTickBatch % 2 == 0 ? "1.5" : "1");
  const std::string strNext = c.bGoesBack ? Row(20240102, 3, "1") : strLast;
  std::vector<std::string> files = {Write("a.csv", strFirst + (c.bTwoFiles ? "" : strNext))};
  if (c.bTwoFiles) files.push_back(Write("b.csv", strNext));
  const std::string strAt =
      c.bTwoFiles ? files[1] + ":1" : files[0] + ":" + std::to_string(kTickBatch + 1);

  std::ostringstream warnings;
  TickOptions options;
  options.pWarnings = &warnings;
  RecordingSink sink;
  InputError error;
  const bool bOk = StreamTicks(m_session, files, options, sink, &error);
  std::vector<Tick> loaded;
  InputError loadError;
  std::ostringstream loadWarnings;
  options.pWarnings = &loadWarnings;
  EXPECT_EQ(LoadTicks(m_session, files, options, &loaded, &loadError), bOk);
  EXPECT_EQ(warnings.str(), loadWarnings.str());
  if (c.bGoesBack) {
    ASSERT_FALSE(bOk);
    EXPECT_EQ(error.Text(), loadError.Text());
    EXPECT_EQ(error.strFile + ":" + std::to_string(error.nLine), strAt);
    EXPECT_NE(error.strMessage.find("is before the previous row's 10:08:15"), std::string::npos)
        << error.Text();
    EXPECT_EQ(sink.ticks.size(), kTickBatch);
  } else {
    ASSERT_TRUE(bOk) << error.Text();
    EXPECT_EQ(sink.ticks.size(), kTickBatch + 1);
    EXPECT_EQ(warnings.str(),
              "ocohost: warning: 1 row repeats a row of the same moment field for field (the "
              "first at " +
                  strAt + "); played as the file has them, each a tick\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TickStreamBoundaryTest, ::testing::ValuesIn(kBoundaryCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

struct LineCase {
  const char* pszName;
  bool bGeneralRowsOnly;
  const char* pszStart;  // the long line's start, padded with blanks to its length
  const char* pszEnd;    // after the blanks, before the line end
  size_t nBytes;         // the line's length, its line end not counted
  const char* pszLineEnd;
  bool bAccepted;
};

const LineCase kLineCases[] = {
    {"AtTheBound", false, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine, "\n", true},
    {"AtTheBoundCrLf", false, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine, "\r\n", true},
    {"AtTheBoundGeneral", true, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine, "\n", true},
    {"AtTheBoundQuoted", false, "2024-01-02,09:00:01,\"8888.TW\",2", "", kMaxTickLine, "\n", true},
    {"OneOver", false, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine + 1, "\n", false},
    {"OneOverCrLf", false, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine + 1, "\r\n", false},
    {"OneOverGeneral", true, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine + 1, "\n", false},
    {"OneOverQuoted", false, "2024-01-02,09:00:01,\"8888.TW\",2", "", kMaxTickLine + 1, "\n",
     false},
    {"OneOverAtTheEnd", false, "2024-01-02,09:00:01,8888.TW,2", "", kMaxTickLine + 1, "", false},
    {"CommentOneOver", false, "# notes", "", kMaxTickLine + 1, "\n", false},
    // The blanks inside a field: the row is whole only at its end.
    {"FieldAcrossTheBound", false, "2024-01-02,09:00:01,8888.TW,", "2", kMaxTickLine + 1, "\n",
     false},
};

class TickLineBoundTest : public TickStreamTest, public ::testing::WithParamInterface<LineCase> {};

// The long line is the third: a file's rows around it are read as ever, and a line longer than
// the bound is refused by its file and line.
TEST_P(TickLineBoundTest, ALineLongerThanTheBoundIsRefused) {
  const LineCase& c = GetParam();
  std::string strLine = c.pszStart;
  strLine += std::string(c.nBytes - strLine.size() - strlen(c.pszEnd), ' ') + c.pszEnd;
  ASSERT_EQ(strLine.size(), c.nBytes);
  const std::string strText = "date,time,symbol,price\n" + Row(20240102, 0, "1") + strLine +
                              c.pszLineEnd + (*c.pszLineEnd != 0 ? Row(20240102, 2, "3") : "");
  TickOptions options;
  options.bGeneralRowsOnly = c.bGeneralRowsOnly;
  std::vector<Tick> ticks;
  InputError error;
  const std::string strFile = Write("long.csv", strText);
  const bool bOk = LoadTicks(m_session, {strFile}, options, &ticks, &error);
  if (c.bAccepted) {
    ASSERT_TRUE(bOk) << error.Text();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[1].nRaw, 200);
    EXPECT_EQ(ticks[1].nLine, 3);
    EXPECT_EQ(ticks[2].nLine, 4);
  } else {
    ASSERT_FALSE(bOk);
    EXPECT_EQ(error.Text(), strFile + ":3: the line is longer than 65536 bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TickLineBoundTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Pieces of one line that has no end, counted as the reader asks for them.
class EndlessLine : public Source {
 public:
  explicit EndlessLine(size_t nPieces) : m_nLeft(nPieces), m_piece(kPiece + 1, 'x') {
    m_piece[kPiece] = 0;
  }
  bool Next(const char** pp, const char** ppEnd) override {
    if (m_nLeft == 0) return false;
    --m_nLeft;
    ++nAsked;
    *pp = m_piece.data();
    *ppEnd = m_piece.data() + kPiece;
    return true;
  }
  static const size_t kPiece = 1 << 14;
  size_t nAsked = 0;

 private:
  size_t m_nLeft;
  std::string m_piece;
};

// 8 MiB without a line end: refused once the bound is passed, the rest never read, so that what
// the reader holds stays within a line of the bound.
TEST_F(TickStreamTest, ALineWithoutEndIsRefusedWithoutBeingRead) {
  for (bool bGeneral : {false, true}) {
    EndlessLine source((8 << 20) / EndlessLine::kPiece);
    RecordingSink sink;
    TickOptions options;
    options.bGeneralRowsOnly = bGeneral;
    TickReader reader(m_session, options, &sink);
    const std::string strFile = "endless.csv";
    ASSERT_FALSE(reader.Read(source, strFile));
    EXPECT_EQ(reader.Error().Text(), "endless.csv:1: the line is longer than 65536 bytes");
    EXPECT_EQ(source.nAsked, kMaxTickLine / EndlessLine::kPiece + 1);
  }
  // A quote that never closes, over short lines.
  std::string strText = "2024-01-02,09:00:00,8888.TW,1\n2024-01-02,\"09:00:01\n";
  while (strText.size() < 2 * kMaxTickLine) strText += "x\n";
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_FALSE(ParseTicks(m_session, strText, "t.csv", &ticks, &error));
  EXPECT_EQ(error.Text(), "t.csv:2: the quote opened here is not closed within 65536 bytes");
}

#ifndef _WIN32
TEST_F(TickStreamTest, ADeviceIsRefusedBeforeItIsRead) {
  RecordingSink sink;
  InputError error;
  ASSERT_FALSE(StreamTicks(m_session, {"/dev/zero"}, TickOptions(), sink, &error));
  EXPECT_EQ(error.Text(), "/dev/zero: is a device, not a file: its ticks would never end");
  EXPECT_TRUE(sink.ticks.empty());
  std::vector<Tick> ticks;
  ASSERT_FALSE(LoadTicks(m_session, {"/dev/zero"}, TickOptions(), &ticks, &error));
  EXPECT_FALSE(IsStreamedInput("/dev/zero"));
}

// The writer sends a batch and a row, then waits until that batch has been handed on before it
// writes the rest: a reader that waited for the pipe's end (or a full piece) would never see it.
TEST_F(TickStreamTest, APipeIsReadAsItComes) {
  const std::string strFifo = (m_dir / "ticks.fifo").string();
  ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
  EXPECT_TRUE(IsStreamedInput(strFifo));
  EXPECT_TRUE(IsStreamedInput("-"));
  EXPECT_FALSE(IsStreamedInput(Write("plain.csv", "")));

  std::mutex mutex;
  std::condition_variable handed;
  bool bFirstBatch = false;
  bool bWaitedInVain = false;
  class SignallingSink : public RecordingSink {
   public:
    std::function<void()> onTake;
    bool Take(const Tick* pTicks, size_t nTicks) override {
      RecordingSink::Take(pTicks, nTicks);
      onTake();
      return true;
    }
  } sink;
  sink.onTake = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    bFirstBatch = true;
    handed.notify_all();
  };
  const std::string strHead = "date,time,symbol,price\n" + Rows(20240102, 0, kTickBatch + 1);
  const std::string strTail = Rows(20240102, kTickBatch + 1, 10);
  std::thread writer([&] {
    FILE* pFile = fopen(strFifo.c_str(), "wb");
    if (pFile == nullptr) return;
    fwrite(strHead.data(), 1, strHead.size(), pFile);
    fflush(pFile);
    {
      std::unique_lock<std::mutex> lock(mutex);
      bWaitedInVain = !handed.wait_for(lock, std::chrono::seconds(20), [&] { return bFirstBatch; });
    }
    fwrite(strTail.data(), 1, strTail.size(), pFile);
    fclose(pFile);
  });
  std::vector<TickFileHash> hashes;
  TickOptions options;
  options.pHashes = &hashes;
  InputError error;
  const bool bOk = StreamTicks(m_session, {strFifo}, options, sink, &error);
  writer.join();
  ASSERT_TRUE(bOk) << error.Text();
  EXPECT_FALSE(bWaitedInVain);
  std::vector<Tick> loaded;
  ASSERT_TRUE(
      LoadTicks(m_session, {Write("same.csv", strHead + strTail)}, TickOptions(), &loaded, &error));
  EXPECT_TRUE(SameTicks(sink.ticks, loaded));
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0].nSize, strHead.size() + strTail.size());
}

// Standard input as "-": a file put in its place for the call.
TEST_F(TickStreamTest, StandardInputIsDash) {
  std::vector<std::string> files;
  InputError error;
  // A folder of that name is not what "-" names.
  const fs::path cwd = fs::current_path();
  fs::current_path(m_dir);
  fs::create_directories("-");
  EXPECT_TRUE(TickFiles("-", &files, &error));
  fs::current_path(cwd);
  EXPECT_EQ(files, std::vector<std::string>{"-"});

  struct Case {
    std::string strText;
    size_t nTicks;
  };
  for (const Case& c : {Case{Rows(20240102, 0, 3), 3}, Case{"", 0}}) {
    const int fdIn = open(Write("in.csv", c.strText).c_str(), O_RDONLY);
    ASSERT_GE(fdIn, 0);
    const int fdSaved = dup(0);
    dup2(fdIn, 0);
    close(fdIn);
    RecordingSink sink;
    const bool bOk = StreamTicks(m_session, {"-"}, TickOptions(), sink, &error);
    dup2(fdSaved, 0);
    close(fdSaved);
    EXPECT_EQ(bOk, c.nTicks > 0);
    EXPECT_EQ(sink.ticks.size(), c.nTicks);
    if (c.nTicks == 0) {
      EXPECT_EQ(error.Text(), "-: no ticks");
    }
  }
}
#endif

}  // namespace
}  // namespace ocohost
