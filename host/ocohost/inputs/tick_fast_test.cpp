// The rows read in one go against the general reader: generated files of the usual rows and of
// every kind of unusual one give both the same ticks, messages and warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/inputs/two_symbols_test_session.h"
#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/os.h"

namespace ocohost {
namespace {

// Tick files of random rows: mostly the usual ones, now and then a field, a line or a header out
// of the ordinary.
class RowMaker {
 public:
  explicit RowMaker(unsigned nSeed) : m_random(nSeed) {}

  // nRows: 0 for a few; bFound: a separator that a file's first row shows.
  std::string File(char* pcSeparator, double fOdd, int nRows = 0, bool bFound = false) {
    m_fOdd = fOdd;
    m_strLast.clear();
    const char kSeparators[] = {',', ';', '\t', '|'};
    const char c = kSeparators[Below(bFound ? 3 : 4)];
    *pcSeparator = c == '|' || Odd() ? c : 0;  // '|' is never found from the first row
    std::string strText = Odd() ? "\xEF\xBB\xBF" : "";
    m_columns = {"date", "time", "symbol", "price", "settlement"};
    if (Below(3) == 0) {
      m_columns.resize(4 + Below(2));
      if (Below(2) == 0) m_columns.insert(m_columns.begin() + Below(5), "note");
      std::shuffle(m_columns.begin(), m_columns.end(), m_random);
      for (size_t i = 0; i < m_columns.size(); ++i) {
        strText += (i > 0 ? std::string(1, c) : "") + Upper(m_columns[i]);
      }
      strText += Odd() ? "\r\n" : "\n";
    } else if (Below(2) == 0) {
      m_columns.resize(4);
    }
    for (int i = nRows > 0 ? nRows : Below(40) + 1; i > 0; --i) strText += Line(c);
    if (Odd()) strText.pop_back();  // no line end at the end
    return strText;
  }

 private:
  int Below(int n) { return static_cast<int>(m_random() % n); }
  bool Odd() { return std::uniform_real_distribution<double>(0, 1)(m_random) < m_fOdd; }
  template <size_t N>
  const char* Pick(const char* const (&choices)[N]) {
    return choices[Below(N)];
  }
  std::string Upper(std::string s) {
    if (Below(4) == 0) {
      for (char& c : s) c = static_cast<char>(toupper(c));
    }
    return s;
  }

  std::string Field(const std::string& strColumn, char cSeparator) {
    static const char* const kOddDates[] = {"2024/1/3", "2024-13-01", "2023-02-29", "", "24-01-03"};
    static const char* const kOddTimes[] = {"9:00:00",        "09:00:00.1234567890",
                                            "09:00:00+08:00", "09:00:00Z",
                                            "09:0:00",        "24:00:00",
                                            "09:00:00.",      "",
                                            "09:00:00 .5"};
    static const char* const kOddPrices[] = {
        "-1.5", "+2", "98.10000000000008", "", "abc", "1.234", ",5", "5,25", "99999999999", "1e3",
        ".",    "5.", "21474836.48"};
    static const char* const kOddSymbols[] = {"X.TW", "", "8888.TW x", "#8888.TW"};
    static const char* const kOddOther[] = {"AB", "", "\"", "\"0\"", "a\"b", " "};
    if (strColumn == "date")
      return Odd() ? Pick(kOddDates) : m_nDay == 0 ? "2024-01-02" : "2024-01-03";
    if (strColumn == "time") {
      if (Odd()) return Pick(kOddTimes);
      // The rows of one second share its milliseconds, their digits past them random.
      char sz[32];
      snprintf(sz, sizeof sz, "%s%d:%02d:%02d", m_nSecond < 3600 && Below(2) ? "0" : "",
               9 + m_nSecond / 3600, m_nSecond / 60 % 60, m_nSecond % 60);
      std::string s = sz;
      if (m_nSecond % 3 != 0) {
        s += "." + std::to_string(100 + m_nSecond * 7 % 900);
        for (int k = Below(7); k > 0; --k) s += static_cast<char>('0' + Below(10));
      }
      return s;
    }
    if (strColumn == "symbol") return Odd() ? Pick(kOddSymbols) : m_bIndex ? "IXF.TF" : "8888.TW";
    if (strColumn == "price") {
      if (Odd()) return Pick(kOddPrices);
      // Decimals as the symbol has them, now and then more of them, all zero.
      const int nDecimals = Below(m_bIndex ? 1 : 3), nZeros = Below(8) == 0 ? Below(3) : 0;
      std::string s = std::to_string(Below(100000));
      if (nDecimals + nZeros > 0) s += cSeparator == ',' || Below(2) ? '.' : ',';
      for (int k = 0; k < nDecimals; ++k) s += static_cast<char>('0' + Below(10));
      return s + std::string(nZeros, '0');
    }
    if (strColumn == "settlement") return Odd() ? Pick(kOddOther) : Below(2) == 0 ? "0" : "A";
    return Odd() ? Pick(kOddOther) : "n";
  }

  std::string Line(char cSeparator) {
    if (Odd()) return Pick({"\n", "# a comment\n", "  \r\n", "  # indented\n", "\"unclosed\n"});
    if (Below(10) == 0 && !m_strLast.empty()) {
      // A repeat of its moment, now and then with blanks that its fields lose once trimmed.
      std::string strRepeat;
      for (char c : m_strLast) {
        const int n = c == cSeparator ? Below(3) : 0;
        strRepeat += (n == 1 ? " " : "") + std::string(1, c) + (n == 2 ? " " : "");
      }
      return strRepeat;
    }
    m_nSecond += Odd() ? -2 : Below(3);
    if (Below(200) == 0) m_nDay = 1;
    m_bIndex = Below(2) == 0;
    std::string strLine = Odd() ? " " : "";
    const size_t nLeftOut = Odd() ? Below(static_cast<int>(m_columns.size())) : m_columns.size();
    for (size_t i = 0; i < m_columns.size(); ++i) {
      if (i == nLeftOut) continue;
      if (i > (nLeftOut == 0 ? 1 : 0)) strLine += cSeparator;
      std::string strField = Field(m_columns[i], cSeparator);
      if (Odd()) strField = (Below(2) ? " " : "") + strField + (Below(2) ? "\t " : " ");
      if (Odd()) strField = "\"" + strField + "\"";
      strLine += strField;
    }
    if (Odd()) strLine += cSeparator;
    strLine += Odd() ? "\r\n" : "\n";
    m_strLast = strLine;
    return strLine;
  }

  std::mt19937 m_random;
  double m_fOdd = 0;
  std::vector<std::string> m_columns;
  int m_nSecond = 0, m_nDay = 0;
  bool m_bIndex = false;  // the row's symbol is IXF.TF, of no decimals
  std::string m_strLast;
};

struct Outcome {
  bool bOk;
  std::string strError, strWarnings;
  std::vector<Tick> ticks;
};

void ExpectSame(const Outcome& fast, const Outcome& general, const std::string& strText) {
  ASSERT_EQ(fast.bOk, general.bOk) << fast.strError << general.strError << "\n" << strText;
  EXPECT_EQ(fast.strError, general.strError) << strText;
  EXPECT_EQ(fast.strWarnings, general.strWarnings) << strText;
  ASSERT_EQ(fast.ticks.size(), general.ticks.size()) << strText;
  for (size_t i = 0; i < fast.ticks.size(); ++i) {
    const Tick &a = fast.ticks[i], &b = general.ticks[i];
    EXPECT_TRUE(a.t == b.t && a.nDate == b.nDate && a.nTime == b.nTime && a.nRaw == b.nRaw &&
                a.nSymbol == b.nSymbol && a.nLine == b.nLine && a.nMilli == b.nMilli &&
                a.cSettlement == b.cSettlement)
        << "tick " << i << " of\n"
        << strText;
  }
}

class TickFastTest : public ::testing::Test {
 protected:
  void SetUp() override { PinSessionTimeZone(); }
  Outcome Read(const std::string& strText, char cSeparator, bool bGeneral) {
    Outcome outcome;
    std::ostringstream warnings;
    TickOptions options;
    options.cSeparator = cSeparator;
    options.pWarnings = &warnings;
    options.bGeneralRowsOnly = bGeneral;
    InputError error;
    outcome.bOk = ParseTicks(m_session, strText, "t.csv", &outcome.ticks, &error, options);
    outcome.strError = outcome.bOk ? "" : error.Text();
    outcome.strWarnings = warnings.str();
    return outcome;
  }
  Session m_session = TwoSymbols("option_spread");
};

TEST_F(TickFastTest, GeneratedFilesReadAsTheGeneralReaderReadsThem) {
  // From files of usual rows alone to files where one field in four is out of the ordinary.
  for (double fOdd : {0.0, 0.01, 0.05, 0.25}) {
    RowMaker maker(static_cast<unsigned>(fOdd * 1000) + 7);
    for (int i = 0; i < 600; ++i) {
      char cSeparator = 0;
      const std::string strText = maker.File(&cSeparator, fOdd);
      const Outcome fast = Read(strText, cSeparator, false);
      ExpectSame(fast, Read(strText, cSeparator, true), strText);
      if (fOdd == 0.0) {
        EXPECT_TRUE(fast.bOk) << fast.strError << "\n" << strText;
      }
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
}

// Pieces of a file on disk: rows across their boundary, a file's rows after another's, and the
// files' hashes.
TEST_F(TickFastTest, FilesOnDiskReadAsTheGeneralReaderReadsThem) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("ocohost_tick_fast_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  RowMaker maker(11);
  std::vector<std::string> files;
  for (int nRows : {32000, 100}) {
    char cSeparator = 0;
    const std::string strText =
        (files.empty() ? "\xEF\xBB\xBF" : "") + maker.File(&cSeparator, 0.0, nRows, true);
    files.push_back((dir / ("t" + std::to_string(files.size()) + ".csv")).string());
    std::ofstream(files.back(), std::ios::binary) << strText;
  }
  ASSERT_GT(std::filesystem::file_size(files[0]), 1u << 20);
  Outcome outcomes[2];
  for (int k = 0; k < 2; ++k) {
    TickOptions options;
    options.bGeneralRowsOnly = k == 1;
    // The bytes hashed as the rows are read are the file's, read a piece at a time or not.
    std::vector<TickFileHash> hashes;
    options.pHashes = &hashes;
    std::ostringstream warnings;
    options.pWarnings = &warnings;
    InputError error;
    outcomes[k].bOk = LoadTicks(m_session, files, options, &outcomes[k].ticks, &error);
    outcomes[k].strError = outcomes[k].bOk ? "" : error.Text();
    outcomes[k].strWarnings = warnings.str();
    ASSERT_EQ(hashes.size(), files.size());
    for (const TickFileHash& hash : hashes) {
      uint64_t nHash = 0, nSize = 0;
      ASSERT_TRUE(HashFile(hash.strPath, &nHash, &nSize));
      EXPECT_EQ(hash.nHash, nHash) << hash.strPath;
      EXPECT_EQ(hash.nSize, nSize);
    }
  }
  ExpectSame(outcomes[0], outcomes[1], "the files in " + dir.string());
  EXPECT_TRUE(outcomes[0].bOk) << outcomes[0].strError;
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}

}  // namespace
}  // namespace ocohost
