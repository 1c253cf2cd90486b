// The tick reader: rows on the session clock, the formats spreadsheets and vendors write, bad
// rows named by file, line and column, folders of daily files.
#include "host/ocohost/inputs/ticks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/ocohost/inputs/two_symbols_test_session.h"
#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

// Feeds tick CSV, from strings and from files on disk, through the public loaders and checks the
// resulting ticks, errors and warnings. The fixtures share one session of two symbols: 8888.TW at
// index 0 with two decimals and IXF.TF at index 1 with none. Tables drive the bad-row and export
// tests, so a new format or fault is usually one more entry. The string tests go through
// ParseTicks, while those built on TickFilesTest write real files and go through LoadTicks, which
// adds folder expansion, piecewise reading and hashing.
class TicksTest : public ::testing::Test {
 protected:
  // The zone must be pinned before a row is read: SessionMoment turns a date and time into seconds
  // by the process's local time, so the fixed epoch values expected below hold only in UTC+8.
  void SetUp() override { PinSessionTimeZone(); }
  Session m_session = TwoSymbols();
};

TEST_F(TicksTest, ReadsRowsAsRawPricesOnTheSessionClock) {
  std::vector<Tick> ticks;
  InputError error;
  const char kCsv[] =
      "date,time,symbol,price,settlement\n"
      "# a comment\n"
      "\n"
      "2024-01-02,09:00:00,8888.TW,101.5,\n"
      "2024-01-02, 09:00:00 ,IXF.TF,17500,4\r\n"
      "2024-01-02,09:00:07,8888.TW,0.05,\n";
  ASSERT_TRUE(ParseTicks(m_session, kCsv, "t.csv", &ticks, &error)) << error.Text();
  ASSERT_EQ(ticks.size(), 3u);
  // A raw price counts units of the symbol's last decimal: 101.5 at two decimals is 10150 and 0.05
  // is 5, while 17500 for IXF.TF, with no decimals, stays 17500.
  EXPECT_EQ(ticks[0].nRaw, 10150);
  EXPECT_EQ(ticks[0].nDate, 20240102);
  EXPECT_EQ(ticks[0].nTime, 90000);
  EXPECT_EQ(ticks[0].cSettlement, '0');
  // Line numbers count every physical line, skipped ones too, so that a message points at the
  // place an editor would show.
  EXPECT_EQ(ticks[0].nLine, 4);
  EXPECT_EQ(ticks[1].nSymbol, 1);
  EXPECT_EQ(ticks[1].nRaw, 17500);
  EXPECT_EQ(ticks[1].cSettlement, '4');
  EXPECT_EQ(ticks[2].nRaw, 5);
  // 2024-01-02 09:00:00 in UTC+8.
  EXPECT_EQ(ticks[0].t, 1704157200);
  EXPECT_EQ(ticks[2].t - ticks[0].t, 7);
  // TickPrice undoes the scaling by dividing by ten once for each decimal: 10150 to 1015 to 101.5.
  EXPECT_DOUBLE_EQ(TickPrice(m_session, ticks[0]), 101.5);
}

// One faulty row and the error it must give. The test supplies the two lines above it.
struct BadRow {
  const char* pszRow;  // the third line of the file
  // Compared for equality. Empty where the fault belongs to the row as a whole, such as a wrong
  // field count or a broken quote.
  const char* pszField;
  // Only a part of the message, searched for within the whole, so an entry can pin just the words
  // that matter to it.
  const char* pszMessage;
};

// Each row follows a good one at 09:00:01.250, so most use 09:00:05 to get past the order check
// and reach their own fault. The order entries fall before that moment: 09:00:05+09:00 is 08:00:05
// on the session's clock, and 09:00:00.999 is earlier by 251 milliseconds, which shows that
// fractions count in the comparison.
const BadRow kBadRows[] = {
    {"2024-01-02,09:00:05,8888.TW,,0", "price", "missing"},
    {"2024-01-02,09:00:05,,1,0", "symbol", "missing"},
    {"2024-01-02,,8888.TW,1,0", "time", "missing"},
    {"2024-01-02,09:00:05,8888.TW,abc,0", "price", "\"abc\" is no number"},
    {"2024-01-02,09:00:05,8888.TW,1.2.3,0", "price", "no number"},
    {"2024-01-02,09:00:05,8888.TW,1.234,0", "price",
     "1.234 has more decimals than 8888.TW's 2; round the prices to 2 (pandas: "
     "to_csv(float_format=\"%.2f\"))"},
    // Just beyond 1e-9 of a price of two decimals.
    {"2024-01-02,09:00:05,8888.TW,1.0000000011,0", "price", "more decimals than"},
    {"2024-01-02,09:00:05,2330.TW,1,0", "symbol", "unknown symbol \"2330.TW\""},
    {"2024-01-02,08:59:59,8888.TW,1,0", "time",
     "times never go back; sort the rows by time (pandas: sort_values)"},
    // An offset moves the time onto the session's clock before it is compared.
    {"2024-01-02,09:00:05+09:00,8888.TW,1,0", "time", "2024-01-02 09:00:05+09:00 is before"},
    {"2024-01-02,09:00:05+25:00,8888.TW,1,0", "time", "no time"},
    {"2024-01-02,09:00:00.999,8888.TW,1,0", "time", "before the previous row's 09:00:01.250"},
    {"2024-01-01,09:30:00,8888.TW,1,0", "time", "before the previous row's 09:00:01.250 (line 2)"},
    {"2024-02-30,09:00:05,8888.TW,1,0", "date", "no date"},
    {"01/02/2024,09:00:05,8888.TW,1,0", "date",
     "\"01/02/2024\" is no date YYYY-MM-DD (pandas: to_csv(date_format=\"%Y-%m-%d %H:%M:%S\"))"},
    {"2024-1/2,09:00:05,8888.TW,1,0", "date", "no date"},
    {"2024-01-02,09:0:05,8888.TW,1,0", "time", "no time"},
    {"2024-01-02,09:00:05.,8888.TW,1,0", "time", "no time"},
    {"2024-01-02,09:00:05,8888.TW,1,44", "settlement", "not one character"},
    {"2024-01-02,09:00:05,8888.TW,1,0,x", "", "6 fields where the header (line 1) has 5"},
    {"2024-01-02,09:00:05,8888.TW,1", "", "4 fields where the header (line 1) has 5"},
    {"2024-01-02,09:00:05,8888.TW,99999999999,0", "price", "too large"},
    {"2024-01-02,09:00:05,8888.TW,-98.10,0", "price", "-98.10 is below zero"},
    {"2024-01-02,09:00:05,\"8888.TW\"x,1,0", "", "goes on after its closing quote"},
    {"2024-01-02,09:00:05,\"8888.TW,1,0", "", "never closed"},
    // An echoed field is cut short and shows its control bytes.
    {"2024-01-02,09:00:05,8888.TW,\"1\x01"
     "2345678901234567890123456789012345678901234\",0",
     "price", "\"1\\x0123456789012345678901234567890123456789...\" is no number"},
    // A CP950 export's bytes are no UTF-8: escaped, not passed to the terminal as they are.
    {"2024-01-02,09:00:05,8888.TW,\xA5\xAB,0", "price", "\"\\xA5\\xAB\" is no number"},
};
// Takes the session and the pinned zone from TicksTest and adds the table entry as the parameter.
class TicksBadRowTest : public TicksTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(TicksBadRowTest, NamesFileLineAndColumn) {
  const BadRow& row = GetParam();
  const std::string strCsv =
      std::string("date,time,symbol,price,settlement\n2024-01-02,09:00:01.25,8888.TW,1,0\n") +
      row.pszRow + "\n";
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_FALSE(ParseTicks(m_session, strCsv, "t.csv", &ticks, &error));
  EXPECT_EQ(error.strFile, "t.csv");
  EXPECT_EQ(error.nLine, 3);
  EXPECT_EQ(error.strField, row.pszField) << error.Text();
  EXPECT_NE(error.strMessage.find(row.pszMessage), std::string::npos) << error.Text();
  EXPECT_TRUE(ticks.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, TicksBadRowTest, ::testing::ValuesIn(kBadRows));

// Exports of spreadsheets and data vendors: each gives the same two ticks.
struct Export {
  const char* pszName;
  const char* pszCsv;
};

// Every entry must come to 8888.TW at 101.50 at 09:00:00.250 and IXF.TF at 17500 at 09:00:01.500,
// both on 2024-01-02 in UTC+8. For example, 20:00:00.250-05:00 on January 1 is 01:00:00.250 UTC on
// January 2, which is 09:00:00.250 here; 03:30:01.500+0230 is 01:00:01.500 UTC. An entry with
// other ticks would need a test of its own.
const Export kExports[] = {
    {"spreadsheet: BOM, capitals, CRLF, milliseconds",
     "\xEF\xBB\xBF"
     "DATE,TIME,SYMBOL,PRICE\r\n2024-01-02,09:00:00.250,8888.TW,101.50\r\n"
     "2024-01-02,9:00:01.5,IXF.TF,17500\r\n"},
    {"semicolons and decimal commas, columns in another order, extra columns",
     "Symbol;Volume;Price;Time;Date\n8888.TW;3;101,5;09:00:00.250;2024/01/02\n"
     "IXF.TF;1;17500;09:00:01.500;2024/01/02\n"},
    {"tabs, quoted fields",
     "date\ttime\tsymbol\tprice\n\"2024-01-02\"\t09:00:00.250\t\"8888.TW\"\t101.50\n"
     "2024-01-02\t09:00:01.500\tIXF.TF\t 17500 \n"},
    {"one datetime column; quotes around separators and doubled quotes in an ignored field",
     "timestamp,symbol,price,note\n2024-01-02T09:00:00.250,8888.TW,101.50,\"a, \"\"b\"\"\"\n"
     "2024-01-02 09:00:01.500,IXF.TF,17500,\"line\none\"\n"},
    {"ISO 8601 with offsets that change within the file",
     "datetime,symbol,price\n2024-01-01T20:00:00.250-05:00,8888.TW,101.5\n"
     "2024-01-02 09:00:01.500000+08:00,IXF.TF,17500\n"},
    {"UTC",
     "Datetime,symbol,price\n2024-01-02T01:00:00.250Z,8888.TW,101.5\n"
     "2024-01-02T03:30:01.500+0230,IXF.TF,17500\n"},
    {"epoch seconds and milliseconds, told apart by magnitude",
     "timestamp,symbol,price\n1704157200.25,8888.TW,101.5\n1704157201500,IXF.TF,17500\n"},
    {"epoch microseconds and nanoseconds",
     "epoch,symbol,price\n1704157200250000,8888.TW,101.5\n1704157201500000000,IXF.TF,17500\n"},
    {"unpadded dates and hours as a spreadsheet writes them",
     "datetime,symbol,price\n2024/1/2 9:00:00.25,8888.TW,101.5\n"
     "2024-1-02 9:00:01.5,IXF.TF,17500\n"},
    {"each price before its symbol and each time before its date, one of them with an offset",
     "price,time,note,symbol,date\n101.50,01:00:00.250Z,a,8888.TW,2024-01-02\n"
     "17500,09:00:01.500,b,IXF.TF,2024-01-02\n"},
    {"binary floating point written out",
     "date,time,symbol,price\n2024-01-02,09:00:00.250,8888.TW,101.49999999999997\n"
     "2024-01-02,09:00:01.500,IXF.TF,17500.000000000004\n"},
};

class TicksExportTest : public TicksTest, public ::testing::WithParamInterface<Export> {};

TEST_P(TicksExportTest, PlaysAsTheSameTicks) {
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_TRUE(ParseTicks(m_session, GetParam().pszCsv, "t.csv", &ticks, &error)) << error.Text();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].nSymbol, 0);
  // Also reached from 101.49999999999997, which lies within 1e-9 of 101.50 and so is taken as that
  // price instead of being refused for its many decimals.
  EXPECT_EQ(ticks[0].nRaw, 10150);
  EXPECT_EQ(ticks[0].t, 1704157200);  // the fraction falls to the start of its second
  // The fraction dropped from t is kept here, in milliseconds: .25, .250 and the epoch's 250000
  // microseconds all give 250.
  EXPECT_EQ(ticks[0].nMilli, 250);
  EXPECT_EQ(ticks[1].nSymbol, 1);
  EXPECT_EQ(ticks[1].nRaw, 17500);
  EXPECT_EQ(ticks[1].t, 1704157201);
  EXPECT_EQ(ticks[1].nMilli, 500);
}

INSTANTIATE_TEST_SUITE_P(Files, TicksExportTest, ::testing::ValuesIn(kExports));

TEST_F(TicksTest, HeaderNamesItsMissingColumnAndFieldCountsAreNamed) {
  struct Case {
    const char* pszCsv;
    int nLine;
    const char* pszMessage;
  } cases[] = {
      {"Date,Time,Symbol,Last\n", 1, "no \"price\" column"},
      {"date,time,symbol,price,Price\n", 1, "the column \"Price\" comes twice"},
      {"date,datetime,symbol,price\n", 1, "not both"},
      {"2024-01-02,09:00:00,8888.TW\n", 1, "3 fields where date, time, symbol, price"},
  };
  for (const Case& c : cases) {
    // The checks are the same source lines for each case, so the trace is what tells which text
    // failed.
    SCOPED_TRACE(c.pszCsv);
    std::vector<Tick> ticks;
    InputError error;
    ASSERT_FALSE(ParseTicks(m_session, c.pszCsv, "t.csv", &ticks, &error));
    EXPECT_EQ(error.nLine, c.nLine);
    EXPECT_NE(error.strMessage.find(c.pszMessage), std::string::npos) << error.Text();
  }
}

TEST_F(TicksTest, DuplicateRowsAreToldOnceWithTheirCountAndPlayed) {
  // The second 8888.TW row repeats the first within its second; the last differs in an extra
  // column (another trade at the same price) and is no repeat.
  const char kCsv[] =
      "date,time,symbol,price,volume\n"
      "2024-01-02,09:00:00,8888.TW,1,5\n"
      "2024-01-02,09:00:00,IXF.TF,2,1\n"
      "2024-01-02,09:00:00,8888.TW,1,5\n"
      "2024-01-02,09:00:00,IXF.TF,2,1\n"
      "2024-01-02,09:00:00,8888.TW,1,6\n"
      "2024-01-02,09:00:01,8888.TW,1,6\n";
  std::vector<Tick> ticks;
  InputError error;
  std::ostringstream warnings;
  TickOptions options;
  options.pWarnings = &warnings;
  ASSERT_TRUE(ParseTicks(m_session, kCsv, "t.csv", &ticks, &error, options)) << error.Text();
  // Repeats are only reported, not dropped: all six rows become ticks.
  EXPECT_EQ(ticks.size(), 6u);
  EXPECT_EQ(warnings.str(),
            "ocohost: warning: 2 rows repeat a row of the same moment field for field (the first "
            "at t.csv:4); played as the file has them, each a tick\n");
}

TEST_F(TicksTest, AnEpochOutsideTheDatesIsNamed) {
  std::vector<Tick> ticks;
  InputError error;
  // Read as seconds, 12 falls in the first minute of 1970, before the earliest year accepted. The
  // error names the field datetime although the header calls the column timestamp.
  ASSERT_FALSE(
      ParseTicks(m_session, "timestamp,symbol,price\n12,8888.TW,1\n", "t.csv", &ticks, &error));
  EXPECT_EQ(error.Text(),
            "t.csv:2: datetime: \"12\" is no moment: as a number, seconds or milliseconds since "
            "1970 (UTC) from 1971 to 2999");
}

TEST_F(TicksTest, SeparatorGivenOverridesWhatTheFirstRowSuggests) {
  // A comma-separated file whose first row happens to hold more semicolons than commas.
  const char kCsv[] = "date,time,symbol,price,a;b;c;d;e;f\n2024-01-02,09:00:00,8888.TW,1,x\n";
  std::vector<Tick> ticks;
  InputError error;
  // The header holds four commas and five semicolons, so the separator found from it is the wrong
  // one and the file is refused.
  EXPECT_FALSE(ParseTicks(m_session, kCsv, "t.csv", &ticks, &error));
  TickOptions options;
  ASSERT_TRUE(SeparatorFromText("comma", &options.cSeparator));
  // Split at commas, the header has five columns, the last named "a;b;c;d;e;f" and ignored, and
  // the row has five fields to match.
  EXPECT_TRUE(ParseTicks(m_session, kCsv, "t.csv", &ticks, &error, options)) << error.Text();
  char c = 0;
  EXPECT_TRUE(SeparatorFromText("tab", &c) && c == '\t');
  // A quote already encloses fields, so it cannot separate them as well; "ab" is neither one of
  // the known words nor a single character.
  EXPECT_FALSE(SeparatorFromText("\"", &c));
  EXPECT_FALSE(SeparatorFromText("ab", &c));
}

TEST_F(TicksTest, OnlyASpreadTradesBelowZero) {
  // Both order types that count as a spread are tried. The text has no header, so its only line is
  // already a tick.
  for (const char* pszType : {"option_spread", "two_leg"}) {
    SCOPED_TRACE(pszType);
    std::vector<Tick> ticks;
    InputError error;
    ASSERT_TRUE(ParseTicks(TwoSymbols(pszType), "2024-01-02,09:00:00,8888.TW,-98.10\n", "t.csv",
                           &ticks, &error))
        << error.Text();
    // The sign survives the scaling: -98.10 at two decimals is -9810.
    EXPECT_EQ(ticks[0].nRaw, -9810);
    // The spread's trigger symbol of its own is no spread.
    EXPECT_FALSE(ParseTicks(TwoSymbols(pszType), "2024-01-02,09:00:00,IXF.TF,-1\n", "t.csv", &ticks,
                            &error));
  }
}

// Daily files on disk, as one session.
class TickFilesTest : public TicksTest {
 protected:
  // This hides the base fixture's SetUp, so it has to call it, or the time zone would stay
  // unpinned for the tests on files.
  void SetUp() override {
    TicksTest::SetUp();
    // The test's name is part of the path, so tests of this fixture do not see each other's files.
    m_dir = std::filesystem::temp_directory_path() /
            ("ocohost_ticks_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates m_dir on the way to its subfolder, which Write needs in place because opening a file
    // does not create folders.
    std::filesystem::create_directories(m_dir / "days");
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal here instead of throwing out of
    // TearDown.
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
  }
  // Binary mode keeps the bytes exactly as given, which the tests of sizes, hashes and piece
  // boundaries depend on. The stream is a temporary, closed at the end of its statement, so the
  // file is complete by the time its path is returned.
  std::string Write(const std::string& strName, const std::string& strText) {
    std::ofstream(m_dir / strName, std::ios::binary) << strText;
    return (m_dir / strName).string();
  }
  std::filesystem::path m_dir;
};

TEST_F(TickFilesTest, AFolderOfDailyFilesIsOneSessionInNameOrder) {
  // The later day is written first and the two files use different separators, so the test needs
  // both the sorting by name and a separator found anew for each file.
  Write("days/2024-01-03.csv", "date,time,symbol,price\n2024-01-03,09:00:00,8888.TW,2\n");
  Write("days/2024-01-02.csv", "DATE;TIME;SYMBOL;PRICE\n2024-01-02;13:00:00;8888.TW;1\n");
  // Left out by its extension; if it were read, its text would be refused as a row.
  Write("days/notes.txt", "not ticks");
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_TRUE(LoadTicks(m_session, {(m_dir / "days").string()}, TickOptions(), &ticks, &error))
      << error.Text();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].nDate, 20240102);
  EXPECT_EQ(ticks[1].nDate, 20240103);
  // Sized once from the files' sizes (108 bytes, a row at most every 16), in one pass.
  EXPECT_EQ(ticks.capacity(), 7u);

  // The pass hashes each file as HashFile would read it.
  std::vector<TickFileHash> hashes;
  TickOptions hashing;
  hashing.pHashes = &hashes;
  // The same array is used again without clearing, as LoadTicks empties it first.
  ASSERT_TRUE(LoadTicks(m_session, {(m_dir / "days").string()}, hashing, &ticks, &error));
  ASSERT_EQ(hashes.size(), 2u);
  for (const TickFileHash& hash : hashes) {
    uint64_t nHash = 0, nSize = 0;
    // HashFile reads the file on its own, which gives a value to hold the one gathered during the
    // tick pass against.
    ASSERT_TRUE(HashFile(hash.strPath, &nHash, &nSize));
    EXPECT_EQ(hash.nHash, nHash) << hash.strPath;
    EXPECT_EQ(hash.nSize, nSize);
  }
  // The contents differ, so equal hashes would mean that one file's result was reported for both.
  EXPECT_NE(hashes[0].nHash, hashes[1].nHash);

  // Files given in the wrong order: the message names both places.
  const std::string strLate = Write("late.csv", "2024-01-04,09:00:00,8888.TW,1\n");
  const std::string strEarly = Write("early.csv", "\n2024-01-02,09:00:00,8888.TW,1\n");
  // Paths listed one by one keep the caller's order; only a folder's files are sorted. January 2
  // therefore comes after January 4 and is refused.
  ASSERT_FALSE(LoadTicks(m_session, {strLate, strEarly}, TickOptions(), &ticks, &error));
  EXPECT_EQ(error.strFile, strEarly);
  EXPECT_EQ(error.nLine, 2);
  EXPECT_NE(error.strMessage.find("(" + strLate + ":1)"), std::string::npos) << error.Text();
  // The tick of the first file was good, yet a failure in a later file empties the array.
  EXPECT_TRUE(ticks.empty());
}

// Files are read a MiB at a time: a row across the boundary is read whole, and a repeat whose
// first row lay in the piece before is still told.
TEST_F(TickFilesTest, RowsAcrossTheReadPiecesAreWholeAndRepeatsAcrossThemCounted) {
  // Must equal kChunk in ticks.cpp: with another size the row built below would no longer straddle
  // the end of a piece, and the test would pass without testing that.
  const size_t kPiece = 1 << 20;
  std::string strCsv;
  int nRow = 0;
  char line[64];
  // Appends a row nSecond seconds after 09:00:00 and counts it. A piece holds about 35,000 rows of
  // 30 bytes, one a second, which ends before 19:00 and so stays within the day.
  auto row = [&](int nSecond, const char* pszPrice) {
    snprintf(line, sizeof line, "2024-01-02,%02d:%02d:%02d,8888.TW,%s\n", 9 + nSecond / 3600,
             nSecond / 60 % 60, nSecond % 60, pszPrice);
    strCsv += line;
    ++nRow;
  };
  while (strCsv.size() + 4 * 32 < kPiece) row(nRow, "1");
  // Rows were numbered from 0, so the count is the first second not yet used.
  const int nSecond = nRow;
  row(nSecond, "12.5");  // the moment's first row, in the first piece
  // Copied because line is overwritten by the next row.
  const std::string strRepeat = line;
  // There is no header and each line is one row, so the row after nRow rows is on line nRow + 1.
  const int nRepeatLine = nRow + 1;
  // Blanks shift the repeat so that it spans the boundary, its fields the same once trimmed.
  strCsv += std::string(kPiece - strCsv.size() - strRepeat.size() / 2, ' ');
  // The row is 33 bytes long and the blanks stop 16 short of the boundary, so 16 of its bytes end
  // the first piece and 17 begin the second.
  strCsv += strRepeat;
  // This row was appended without the lambda, so it is counted by hand.
  ++nRow;
  row(nSecond + 1, "13.25");
  // A second piece that overwrites the whole buffer, on the next day.
  for (int i = 0; strCsv.size() < 2 * kPiece + 64; ++i, ++nRow) {
    // Starting a new date lets the clock begin at 09:00:00 again without times going back.
    snprintf(line, sizeof line, "2024-01-03,%02d:%02d:%02d,8888.TW,2\n", 9 + i / 3600, i / 60 % 60,
             i % 60);
    strCsv += line;
  }
  std::vector<Tick> ticks;
  InputError error;
  std::ostringstream warnings;
  TickOptions options;
  options.pWarnings = &warnings;
  const std::string strFile = Write("big.csv", strCsv);
  ASSERT_TRUE(LoadTicks(m_session, {strFile}, options, &ticks, &error)) << error.Text();
  ASSERT_EQ(ticks.size(), static_cast<size_t>(nRow));
  // Line numbers start at 1 and the array at 0. The price 12.5 gives 1250 only if the two halves
  // of the row were joined.
  EXPECT_EQ(ticks[nRepeatLine - 1].nRaw, 1250);
  EXPECT_EQ(ticks[nRepeatLine - 1].nLine, nRepeatLine);
  // The row right after the split one shows that reading resumes at the correct byte.
  EXPECT_EQ(ticks[nRepeatLine].nRaw, 1325);
  EXPECT_EQ(warnings.str(),
            "ocohost: warning: 1 row repeats a row of the same moment field for "
            "field (the first at " +
                strFile + ":" + std::to_string(nRepeatLine) +
                "); played as the file has them, each a tick\n");
}

TEST_F(TickFilesTest, AFolderWithoutTickFilesOrAMissingFileIsNamed) {
  // An existing folder with nothing in it fails while the paths are expanded, before a file is
  // opened, so the message carries the folder's path and no line.
  std::filesystem::create_directories(m_dir / "empty");
  std::vector<Tick> ticks;
  InputError error;
  ASSERT_FALSE(LoadTicks(m_session, {(m_dir / "empty").string()}, TickOptions(), &ticks, &error));
  EXPECT_EQ(error.Text(),
            (m_dir / "empty").string() + ": is a directory without tick files (*.csv)");
  // A path that is no folder is kept as it is, and an unknown size just adds nothing to the
  // reservation; the failure comes when the file is opened.
  ASSERT_FALSE(
      LoadTicks(m_session, {(m_dir / "absent.csv").string()}, TickOptions(), &ticks, &error));
  EXPECT_EQ(error.strMessage, "cannot open the tick file");
}

TEST_F(TicksTest, AFileWithoutRowsIsAnError) {
  std::vector<Tick> ticks;
  InputError error;
  // The header and the comment are accepted, so the reading itself succeeds and the error comes
  // from the check for an empty array afterwards.
  EXPECT_FALSE(
      ParseTicks(m_session, "date,time,symbol,price\n# nothing\n", "t.csv", &ticks, &error));
  EXPECT_EQ(error.strMessage, "no ticks");
  // Nothing at all, or a byte-order mark alone: no byte to read past.
  for (const char* pszText : {"", "\xEF\xBB\xBF"}) {
    EXPECT_FALSE(ParseTicks(m_session, pszText, "t.csv", &ticks, &error));
    EXPECT_EQ(error.strMessage, "no ticks");
  }
}

TEST_F(TickFilesTest, AFileOfAByteOrderMarkAloneHasNoTicks) {
  std::vector<Tick> ticks;
  InputError error;
  // The same input as a file takes another route: the refusal comes from StreamFiles, which checks
  // the reader's count once all files are read.
  EXPECT_FALSE(
      LoadTicks(m_session, {Write("bom.csv", "\xEF\xBB\xBF")}, TickOptions(), &ticks, &error));
  EXPECT_EQ(error.strMessage, "no ticks");
}

}  // namespace
}  // namespace ocohost
