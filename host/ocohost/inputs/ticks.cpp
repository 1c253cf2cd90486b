#include "host/ocohost/inputs/ticks.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "host/kit/host_objects.h"

namespace ocohost {

namespace {

// Read in pieces of this size: the whole file never sits in memory beside its ticks.
const size_t kChunk = 1 << 20;

enum Column { DATE, TIME, SYMBOL, PRICE, SETTLEMENT, DATETIME, OTHER };
const char* const kColumnNames[] = {"date", "time", "symbol", "price", "settlement", "datetime"};

// The bytes of a tick file, a piece at a time.
class Source {
 public:
  virtual ~Source() = default;
  // The next piece; false at the end.
  virtual bool Next(const char** pp, const char** ppEnd) = 0;
};

class TextSource : public Source {
 public:
  explicit TextSource(const std::string& strText) : m_strText(strText) {}
  bool Next(const char** pp, const char** ppEnd) override {
    if (m_bDone) return false;
    m_bDone = true;
    *pp = m_strText.data();
    *ppEnd = m_strText.data() + m_strText.size();
    return true;
  }

 private:
  const std::string& m_strText;
  bool m_bDone = false;
};

class FileSource : public Source {
 public:
  explicit FileSource(FILE* pFile) : m_pFile(pFile), m_buffer(new char[kChunk]) {}
  ~FileSource() override { fclose(m_pFile); }
  bool Next(const char** pp, const char** ppEnd) override {
    const size_t n = fread(m_buffer.get(), 1, kChunk, m_pFile);
    if (n == 0) return false;
    *pp = m_buffer.get();
    *ppEnd = m_buffer.get() + n;
    return true;
  }
  bool Failed() const { return ferror(m_pFile) != 0; }

 private:
  FILE* m_pFile;
  std::unique_ptr<char[]> m_buffer;
};

std::string Quoted(std::string_view s) { return "\"" + Echo(s) + "\""; }

// n digits at p as a number, or -1.
int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

bool ParseDate(std::string_view s, int* pDate) {
  if (s.size() != 10 || s[4] != s[7] || (s[4] != '-' && s[4] != '/')) return false;
  const int y = Digits(s.data(), 4), m = Digits(s.data() + 5, 2), d = Digits(s.data() + 8, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1971 || y > 2999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool bLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !bLeap) return false;
  *pDate = y * 10000 + m * 100 + d;
  return true;
}

// H:MM:SS or HH:MM:SS with an optional fraction of up to nine digits, read to the millisecond.
bool ParseTime(std::string_view s, int* pTime, uint16_t* pMilli) {
  const size_t nHour = s.size() > 1 && s[1] == ':' ? 1 : 2;
  if (s.size() < nHour + 6 || s[nHour] != ':' || s[nHour + 3] != ':') return false;
  const int h = Digits(s.data(), static_cast<int>(nHour));
  const int m = Digits(s.data() + nHour + 1, 2), sec = Digits(s.data() + nHour + 4, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  int nMilli = 0;
  std::string_view rest = s.substr(nHour + 6);
  if (!rest.empty()) {
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10) return false;
    for (size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return false;
      if (i <= 3) nMilli += (rest[i] - '0') * (i == 1 ? 100 : i == 2 ? 10 : 1);
    }
  }
  *pTime = h * 10000 + m * 100 + sec;
  *pMilli = static_cast<uint16_t>(nMilli);
  return true;
}

enum class PriceResult { OK, NOT_A_NUMBER, TOO_PRECISE, TOO_LARGE };

// The decimal text as an integer in units of 10^-nDP, exactly; bDecimalComma reads 1,5 as 1.5.
PriceResult ParsePrice(std::string_view s, int nDP, bool bDecimalComma, int* pRaw) {
  size_t i = 0;
  bool bNegative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
  long long v = 0;
  int nDigits = 0, nDecimals = 0;
  bool bPoint = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '.' || (c == ',' && bDecimalComma)) && !bPoint) {
      bPoint = true;
    } else if (c >= '0' && c <= '9') {
      ++nDigits;
      if (bPoint) {
        if (++nDecimals > nDP) {
          if (c != '0') return PriceResult::TOO_PRECISE;
          continue;  // trailing zeros beyond the symbol's decimals say nothing
        }
      }
      v = v * 10 + (c - '0');
      if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
    } else {
      return PriceResult::NOT_A_NUMBER;
    }
  }
  if (nDigits == 0) return PriceResult::NOT_A_NUMBER;
  for (int k = nDecimals < nDP ? nDecimals : nDP; k < nDP; ++k) {
    v *= 10;
    if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
  }
  *pRaw = static_cast<int>(bNegative ? -v : v);
  return PriceResult::OK;
}

std::string ClockText(int nTime, int nMilli) {
  char sz[24];
  if (nMilli != 0) {
    snprintf(sz, sizeof sz, "%02d:%02d:%02d.%03d", nTime / 10000, nTime / 100 % 100, nTime % 100,
             nMilli);
  } else {
    snprintf(sz, sizeof sz, "%02d:%02d:%02d", nTime / 10000, nTime / 100 % 100, nTime % 100);
  }
  return sz;
}

// The separator of a file: the one of comma, semicolon and tab that its first row (outside
// quotes) holds most often; comma when it holds none.
char FindSeparator(const char* p, const char* pEnd) {
  while (p < pEnd) {
    const char* pEol = static_cast<const char*>(memchr(p, '\n', pEnd - p));
    if (pEol == nullptr) pEol = pEnd;
    const char* q = p;
    while (q < pEol && (*q == ' ' || *q == '\r')) ++q;
    if (q < pEol && *q != '#') {
      int n[3] = {0, 0, 0};
      bool bQuoted = false;
      for (; q < pEol; ++q) {
        if (*q == '"') bQuoted = !bQuoted;
        if (bQuoted) continue;
        n[0] += *q == ',';
        n[1] += *q == ';';
        n[2] += *q == '\t';
      }
      const int nBest = static_cast<int>(std::max_element(n, n + 3) - n);
      return n[nBest] == 0 ? ',' : ",;\t"[nBest];
    }
    p = pEol + 1;
  }
  return ',';
}

// One row's fields, unquoted, in one reused buffer.
struct Row {
  std::string strText;
  std::vector<size_t> ends;
  int nLine = 0;

  size_t Count() const { return ends.size(); }
  std::string_view Field(size_t i) const {
    const size_t a = i == 0 ? 0 : ends[i - 1];
    return std::string_view(strText.data() + a, ends[i] - a);
  }
};

class TickReader {
 public:
  TickReader(const Session& session, const TickOptions& options, std::vector<Tick>* pTicks)
      : m_session(session),
        m_options(options),
        m_ticks(*pTicks),
        m_negative(session.symbols.size()) {
    m_index.reserve(session.symbols.size() * 2);
    for (size_t s = 0; s < session.symbols.size(); ++s) {
      m_index.emplace(session.symbols[s].kit.strID, static_cast<int>(s));
    }
    // A spread is quoted as the difference of its legs, which may fall below zero; nothing else
    // trades there.
    auto spread = [&](const hostkit::KitOrderSettings& order) {
      if (order.m_eType != 3 && order.m_eType != 6) return;
      const int n = session.FindSymbol(hostkit::Bytes(order.m_strProdID));
      if (n >= 0) m_negative[n] = true;
    };
    spread(session.order);
    for (const SessionCondition& condition : session.conditions) spread(condition.order);
  }

  // Reads one file's rows; false with m_error filled.
  bool Read(Source& source, const std::string& strFile) {
    m_strFile = &strFile;
    m_nLine = 1;
    m_bFirstPiece = true;
    m_header.clear();
    m_bHeaderSeen = false;
    m_p = m_pEnd = nullptr;
    m_pSource = &source;
    Row row;
    while (true) {
      switch (NextRow(&row)) {
        case NextResult::ROW:
          if (!TakeRow(row)) return false;
          break;
        case NextResult::END:
          return true;
        case NextResult::FAILED:
          return false;
      }
    }
  }

  const InputError& Error() const { return m_error; }

 private:
  enum class NextResult { ROW, END, FAILED };
  enum State { RECORD_START, COMMENT, FIELD_START, UNQUOTED, QUOTED, QUOTE_SEEN, AFTER_QUOTE };

  bool Fail(int nLine, const std::string& strField, const std::string& strMessage) {
    m_error = InputError{*m_strFile, nLine, strField, strMessage};
    return false;
  }

  // The next piece that holds a byte: an empty text, or a file of a BOM alone, has none.
  bool Fill() {
    do {
      if (!m_pSource->Next(&m_p, &m_pEnd)) return false;
      if (m_bFirstPiece) {
        m_bFirstPiece = false;
        if (m_pEnd - m_p >= 3 && memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
        m_cSeparator =
            m_options.cSeparator != 0 ? m_options.cSeparator : FindSeparator(m_p, m_pEnd);
      }
    } while (m_p == m_pEnd);
    return true;
  }

  bool IsBlank(char c) const {
    return c == ' ' || c == '\r' || (c == '\t' && m_cSeparator != '\t');
  }

  void EndField(Row* pRow, size_t nKeep) {
    std::string& str = pRow->strText;
    const size_t nStart = pRow->ends.empty() ? 0 : pRow->ends.back();
    size_t n = str.size();
    while (n > nKeep && n > nStart && IsBlank(str[n - 1])) --n;
    str.resize(n);
    pRow->ends.push_back(n);
  }

  // The next row that holds something, its fields unquoted and trimmed.
  NextResult NextRow(Row* pRow) {
    pRow->strText.clear();
    pRow->ends.clear();
    State state = RECORD_START;
    size_t nKeep = 0;  // the end of the last quoted part: blanks before it are the field's own
    int nQuoteLine = 0;
    while (true) {
      if (m_p == m_pEnd && !Fill()) {
        switch (state) {
          case RECORD_START:
          case COMMENT:
            return NextResult::END;
          case QUOTED:
            Fail(nQuoteLine, "", "the quote opened here is never closed");
            return NextResult::FAILED;
          default:
            EndField(pRow, nKeep);
            return NextResult::ROW;
        }
      }
      const char c = *m_p++;
      if (c == '\n') {
        ++m_nLine;
        if (state == QUOTED) {
          pRow->strText += c;
          continue;
        }
        if (state == RECORD_START || state == COMMENT) {
          state = RECORD_START;
          continue;
        }
        EndField(pRow, nKeep);
        return NextResult::ROW;
      }
      switch (state) {
        case RECORD_START:
          if (IsBlank(c)) break;
          if (c == '#') {
            state = COMMENT;
            break;
          }
          pRow->nLine = m_nLine;
          state = FIELD_START;
          [[fallthrough]];
        case FIELD_START:
          if (c == m_cSeparator) {
            EndField(pRow, nKeep);
          } else if (c == '"') {
            state = QUOTED;
            nQuoteLine = m_nLine;
          } else if (!IsBlank(c)) {
            pRow->strText += c;
            state = UNQUOTED;
          }
          break;
        case COMMENT:
          break;
        case UNQUOTED:
          if (c == m_cSeparator) {
            EndField(pRow, nKeep);
            state = FIELD_START;
          } else {
            pRow->strText += c;
          }
          break;
        case QUOTED:
          if (c == '"') {
            state = QUOTE_SEEN;
          } else {
            pRow->strText += c;
          }
          break;
        case QUOTE_SEEN:
          if (c == '"') {
            pRow->strText += c;
            state = QUOTED;
            break;
          }
          nKeep = pRow->strText.size();
          state = AFTER_QUOTE;
          [[fallthrough]];
        case AFTER_QUOTE:
          if (c == m_cSeparator) {
            EndField(pRow, nKeep);
            state = FIELD_START;
          } else if (!IsBlank(c)) {
            Fail(m_nLine, "", "a quoted field goes on after its closing quote");
            return NextResult::FAILED;
          }
          break;
      }
    }
  }

  // The header's columns when the row is one: any of its fields names a column.
  bool TakeHeader(const Row& row) {
    std::vector<Column> columns;
    bool bNamed = false;
    int nCount[OTHER] = {};
    for (size_t i = 0; i < row.Count(); ++i) {
      std::string strName(row.Field(i));
      for (char& c : strName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      Column column = OTHER;
      for (int k = 0; k < OTHER; ++k) {
        if (strName == kColumnNames[k]) column = static_cast<Column>(k);
      }
      if (column == DATETIME && strName != "datetime") column = OTHER;
      if (strName == "timestamp") column = DATETIME;
      if (column != OTHER) {
        bNamed = true;
        if (++nCount[column] > 1) {
          return Fail(row.nLine, "header", "the column " + Quoted(row.Field(i)) + " comes twice");
        }
      }
      columns.push_back(column);
    }
    if (!bNamed) return true;
    const bool bDateTime = nCount[DATETIME] > 0;
    if (bDateTime && (nCount[DATE] > 0 || nCount[TIME] > 0)) {
      return Fail(row.nLine, "header", "give datetime, or date and time, not both");
    }
    const Column need[] = {DATE, TIME, SYMBOL, PRICE};
    for (Column column : need) {
      if (bDateTime && (column == DATE || column == TIME)) continue;
      if (nCount[column] == 0) {
        return Fail(row.nLine, "header",
                    std::string("no \"") + kColumnNames[column] +
                        "\" column (date, time, symbol and price are needed, settlement is "
                        "optional, other columns are ignored)");
      }
    }
    m_header = columns;
    m_nHeaderLine = row.nLine;
    return true;
  }

  bool TakeRow(const Row& row) {
    if (!m_bHeaderSeen) {
      m_bHeaderSeen = true;
      if (!TakeHeader(row)) return false;
      if (!m_header.empty()) return true;
    }
    std::string_view fields[OTHER];
    bool bHave[OTHER] = {};
    if (!m_header.empty()) {
      if (row.Count() != m_header.size()) {
        return Fail(row.nLine, "",
                    std::to_string(row.Count()) + " fields where the header (line " +
                        std::to_string(m_nHeaderLine) + ") has " + std::to_string(m_header.size()));
      }
      for (size_t i = 0; i < row.Count(); ++i) {
        if (m_header[i] == OTHER) continue;
        fields[m_header[i]] = row.Field(i);
        bHave[m_header[i]] = true;
      }
    } else {
      if (row.Count() < 4 || row.Count() > 5) {
        return Fail(row.nLine, "",
                    std::to_string(row.Count()) + (row.Count() == 1 ? " field" : " fields") +
                        " where date, time, symbol, price and an optional settlement are "
                        "expected");
      }
      for (size_t i = 0; i < row.Count(); ++i) {
        fields[i] = row.Field(i);
        bHave[i] = true;
      }
    }
    if (bHave[DATETIME]) {
      const std::string_view s = fields[DATETIME];
      const size_t nSplit = s.find_first_of(" T");
      if (s.empty()) return Fail(row.nLine, "datetime", "missing");
      if (nSplit == std::string_view::npos) {
        return Fail(row.nLine, "datetime", Quoted(s) + " is no moment YYYY-MM-DD HH:MM:SS");
      }
      fields[DATE] = s.substr(0, nSplit);
      fields[TIME] = s.substr(nSplit + 1);
      bHave[DATE] = bHave[TIME] = true;
    }
    for (int c = 0; c < 4; ++c) {
      if (fields[c].empty()) return Fail(row.nLine, kColumnNames[c], "missing");
    }
    Tick tick{};
    tick.nLine = row.nLine;
    if (!ParseDate(fields[DATE], &tick.nDate)) {
      return Fail(row.nLine, "date", Quoted(fields[DATE]) + " is no date YYYY-MM-DD");
    }
    if (!ParseTime(fields[TIME], &tick.nTime, &tick.nMilli)) {
      return Fail(row.nLine, "time",
                  Quoted(fields[TIME]) + " is no time HH:MM:SS (fractions as HH:MM:SS.fff)");
    }
    const std::string_view id = fields[SYMBOL];
    if (m_nLastSymbol < 0 || m_session.symbols[m_nLastSymbol].kit.strID != id) {
      const auto it = m_index.find(std::string(id));
      if (it == m_index.end()) {
        return Fail(row.nLine, "symbol", "unknown symbol " + Quoted(id) + ": not in the session");
      }
      m_nLastSymbol = it->second;
    }
    tick.nSymbol = m_nLastSymbol;
    const std::string& strID = m_session.symbols[m_nLastSymbol].kit.strID;
    const int nDP = m_session.symbols[m_nLastSymbol].kit.nDP;
    const std::string_view price = fields[PRICE];
    switch (ParsePrice(price, nDP, m_cSeparator != ',', &tick.nRaw)) {
      case PriceResult::OK:
        break;
      case PriceResult::NOT_A_NUMBER:
        return Fail(row.nLine, "price", Quoted(price) + " is no number");
      case PriceResult::TOO_PRECISE:
        return Fail(row.nLine, "price",
                    Echo(price) + " has more decimals than " + strID + "'s " + std::to_string(nDP));
      case PriceResult::TOO_LARGE:
        return Fail(row.nLine, "price", Echo(price) + " is too large for a quote");
    }
    if (tick.nRaw < 0 && !m_negative[m_nLastSymbol]) {
      return Fail(row.nLine, "price",
                  Echo(price) + " is below zero, where " + strID +
                      " cannot trade: only a spread (ordered as option_spread or two_leg) can");
    }
    tick.cSettlement = '0';
    if (bHave[SETTLEMENT] && !fields[SETTLEMENT].empty()) {
      const std::string_view s = fields[SETTLEMENT];
      if (s.size() != 1 || s[0] < '!' || s[0] > '~') {
        return Fail(row.nLine, "settlement", Quoted(s) + " is not one character");
      }
      tick.cSettlement = s[0];
    }
    if (m_bHavePrev) {
      if (tick.nDate < m_prev.nDate ||
          (tick.nDate == m_prev.nDate &&
           (tick.nTime < m_prev.nTime ||
            (tick.nTime == m_prev.nTime && tick.nMilli < m_prev.nMilli)))) {
        const std::string strWhere = m_strPrevFile == *m_strFile
                                         ? "line " + std::to_string(m_prev.nLine)
                                         : m_strPrevFile + ":" + std::to_string(m_prev.nLine);
        return Fail(row.nLine, "time",
                    std::string(fields[DATE]) + " " + std::string(fields[TIME]) +
                        " is before the previous row's " + ClockText(m_prev.nTime, m_prev.nMilli) +
                        " (" + strWhere + "): times never go back");
      }
    }
    const int nHour = tick.nTime / 10000;
    if (tick.nDate != m_nCachedDate || nHour != m_nCachedHour) {
      struct tm tm = {};
      tm.tm_year = tick.nDate / 10000 - 1900;
      tm.tm_mon = tick.nDate / 100 % 100 - 1;
      tm.tm_mday = tick.nDate % 100;
      tm.tm_hour = nHour;
      tm.tm_isdst = -1;
      m_tCachedHour = AfxMakeTime64(&tm);
      if (m_tCachedHour < 0) return Fail(row.nLine, "date", "outside the clock's range");
      m_nCachedDate = tick.nDate;
      m_nCachedHour = nHour;
    }
    tick.t = m_tCachedHour + (tick.nTime / 100 % 100) * 60 + tick.nTime % 100;
    m_ticks.push_back(tick);
    m_prev = tick;
    m_bHavePrev = true;
    if (m_strPrevFile != *m_strFile) m_strPrevFile = *m_strFile;
    return true;
  }

  const Session& m_session;
  const TickOptions& m_options;
  std::vector<Tick>& m_ticks;
  std::vector<bool> m_negative;  // per symbol: may trade below zero
  std::unordered_map<std::string, int> m_index;
  InputError m_error;

  const std::string* m_strFile = nullptr;
  Source* m_pSource = nullptr;
  const char* m_p = nullptr;
  const char* m_pEnd = nullptr;
  bool m_bFirstPiece = true;
  char m_cSeparator = ',';
  int m_nLine = 1;
  bool m_bHeaderSeen = false;
  std::vector<Column> m_header;  // empty: no header, the columns in their usual order
  int m_nHeaderLine = 0;
  int m_nLastSymbol = -1;

  Tick m_prev{};
  bool m_bHavePrev = false;
  std::string m_strPrevFile;
  // The epoch of the last (date, hour) seen: ticks come in order, so one entry serves.
  int m_nCachedDate = 0;
  int m_nCachedHour = -1;
  __time64_t m_tCachedHour = 0;
};

FILE* OpenTickFile(const std::string& strFile, InputError* pError) {
  std::error_code error;
  if (std::filesystem::is_directory(strFile, error)) {
    *pError = InputError{strFile, 0, "", "is a directory without tick files (*.csv)"};
    return nullptr;
  }
  FILE* pFile = fopen(strFile.c_str(), "rb");
  if (pFile == nullptr) *pError = InputError{strFile, 0, "", "cannot open the tick file"};
  return pFile;
}

}  // namespace

bool SeparatorFromText(const std::string& strText, char* pcSeparator) {
  static const struct {
    const char* pszName;
    char c;
  } kNames[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}, {"\\t", '\t'}};
  for (const auto& name : kNames) {
    if (strText == name.pszName) {
      *pcSeparator = name.c;
      return true;
    }
  }
  if (strText.size() != 1 || strchr("\" \r\n", strText[0]) != nullptr) return false;
  *pcSeparator = strText[0];
  return true;
}

const char* TickFileHelp() {
  return R"(A tick file is CSV: date,time,symbol,price[,settlement], e.g.
  2024-01-02,09:00:00,2330.TW,580.00
with an optional header line naming the columns in any order and letter case (date, time,
symbol, price, settlement; or datetime instead of date and time; other columns are ignored),
# comments, fields in double quotes where they hold the separator, and the settlement code a
single character (default 0). The separator is a comma, a semicolon or a tab, found from the
first row unless --separator gives it; with a semicolon or a tab, 580,50 is read as 580.50.
Every row has as many fields as the header. Times never go back. Session times are Taiwan time
(UTC+8). A time may have a fraction (09:00:00.250): the plug-in's clock counts whole seconds, so
a tick plays at the start of its second, after the ticks before it in the file; ticks of one
second keep their order. Prices below zero are refused, except for a symbol ordered as a spread
(option_spread, two_leg). "ticks" may name several files, or a folder whose *.csv files (say one
per day) are read in name order: together they make one session.
)";
}

bool TickFiles(const std::string& strPath, std::vector<std::string>* pFiles, InputError* pError) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(strPath, error)) {
    pFiles->push_back(strPath);
    return true;
  }
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(strPath, error)) {
    std::string strExt = entry.path().extension().string();
    for (char& c : strExt) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (strExt == ".csv" && !entry.is_directory(error)) found.push_back(entry.path().string());
  }
  if (found.empty()) {
    *pError = InputError{strPath, 0, "", "is a directory without tick files (*.csv)"};
    return false;
  }
  std::sort(found.begin(), found.end());
  pFiles->insert(pFiles->end(), found.begin(), found.end());
  return true;
}

bool LoadTicks(const Session& session, const std::vector<std::string>& paths,
               const TickOptions& options, std::vector<Tick>* pTicks, InputError* pError) {
  pTicks->clear();
  std::vector<std::string> files;
  for (const std::string& strPath : paths) {
    if (!TickFiles(strPath, &files, pError)) return false;
  }
  // A first pass counts the lines, so that the array is allocated once at its full size.
  size_t nLines = 0;
  for (const std::string& strFile : files) {
    FILE* pFile = OpenTickFile(strFile, pError);
    if (pFile == nullptr) return false;
    FileSource source(pFile);
    const char* p;
    const char* pEnd;
    while (source.Next(&p, &pEnd)) {
      while ((p = static_cast<const char*>(memchr(p, '\n', pEnd - p))) != nullptr) {
        ++nLines;
        ++p;
      }
    }
    ++nLines;
  }
  pTicks->reserve(nLines);
  TickReader reader(session, options, pTicks);
  for (const std::string& strFile : files) {
    FILE* pFile = OpenTickFile(strFile, pError);
    if (pFile == nullptr) return false;
    FileSource source(pFile);
    const bool bOk = reader.Read(source, strFile);
    if (!bOk || source.Failed()) {
      *pError = bOk ? InputError{strFile, 0, "", "cannot read the tick file"} : reader.Error();
      pTicks->clear();
      return false;
    }
  }
  if (pTicks->empty()) {
    *pError = InputError{files.size() == 1 ? files[0] : paths[0], 0, "", "no ticks"};
    return false;
  }
  return true;
}

bool LoadTicks(const Session& session, std::vector<Tick>* pTicks, InputError* pError) {
  const std::vector<std::string> paths =
      session.tickFiles.empty() ? std::vector<std::string>{session.strTickFile} : session.tickFiles;
  return LoadTicks(session, paths, TickOptions(), pTicks, pError);
}

bool ParseTicks(const Session& session, const std::string& strText, const std::string& strFile,
                std::vector<Tick>* pTicks, InputError* pError, const TickOptions& options) {
  pTicks->clear();
  pTicks->reserve(std::count(strText.begin(), strText.end(), '\n') + 1);
  TickReader reader(session, options, pTicks);
  TextSource source(strText);
  if (!reader.Read(source, strFile)) {
    *pError = reader.Error();
    pTicks->clear();
    return false;
  }
  if (pTicks->empty()) {
    *pError = InputError{strFile, 0, "", "no ticks"};
    return false;
  }
  return true;
}

double TickPrice(const Session& session, const Tick& tick) {
  double f = tick.nRaw;
  for (int i = 0; i < session.symbols[tick.nSymbol].kit.nDP; ++i) f /= 10.0;
  return f;
}

}  // namespace ocohost
