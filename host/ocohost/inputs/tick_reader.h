// TickReader: the rows of tick files, split into fields and checked against the session, one
// file after another into one array. The rows are split in tick_rows.cpp, read in tick_reader.cpp;
// the usual rows are split and read in one go in tick_fast.cpp; both read each field by the one
// table of columns at the end of this header, whose parses are in tick_columns.cpp.
#ifndef HOST_OCOHOST_INPUTS_TICK_READER_H_
#define HOST_OCOHOST_INPUTS_TICK_READER_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// A tick file's columns, in the order a row's fields are read: a time's offset moves the date
// read before it, and a price is read to its symbol's decimals.
enum Column { DATE, TIME, DATETIME, SYMBOL, PRICE, SETTLEMENT, OTHER };

// The bytes of a tick file, a piece at a time.
class Source {
 public:
  virtual ~Source() = default;
  // The next piece; false at the end. *ppEnd may be read and holds a zero byte: the rows read in
  // one go stop there without a bound of their own.
  virtual bool Next(const char** pp, const char** ppEnd) = 0;
};

// One row's fields, unquoted: views into the file's piece when the row is plain, else into
// strText, where the row was put together byte by byte.
struct Row {
  std::string strText;
  std::vector<size_t> ends;
  std::vector<std::string_view> fields;
  int nLine = 0;

  size_t Count() const { return fields.size(); }
  std::string_view Field(size_t i) const { return fields[i]; }
};

class TickReader {
 public:
  TickReader(const Session& session, const TickOptions& options, std::vector<Tick>* pTicks);

  // Appends the file's rows to the ticks; false at the first row refused, with Error() naming
  // it (the ticks already appended stay).
  bool Read(Source& source, const std::string& strFile);

  const InputError& Error() const { return m_error; }

  // Writes "ocohost: warning: ..." to *pOut when rows repeat an earlier row of their moment;
  // nothing when there are none or pOut is null.
  void WarnOfDuplicates(std::ostream* pOut) const;

 private:
  // One column: the names a header gives it, and how its field goes into the tick. Both the
  // general reader and the rows read in one go read every field by it.
  struct ColumnRule {
    const char* names[3];  // in lower case, the first as messages name the field
    bool bNeeded;          // an empty field is "missing"; else it leaves the tick's default
    Column after;          // the column whose value its read takes, which comes before it here
    // Reads a field, trimmed and not empty, into the tick; false with m_error filled.
    bool (TickReader::*parse)(std::string_view field, Tick* pTick);
    // The same read where the field lies in a piece, for the rows read in one go: where its
    // value ends, or null to leave the field to parse. Null: the field is always parsed.
    const char* (TickReader::*at)(const char* p, Tick* pTick);
  };
  static const ColumnRule kColumns[OTHER];
  // A file without a header: its columns, of which the last may be left off.
  static constexpr Column kUsualOrder[] = {DATE, TIME, SYMBOL, PRICE, SETTLEMENT};
  static constexpr size_t kUsualFewest = 4;
  // Whether each column comes after the one its read takes, as the general reader needs.
  static constexpr bool ColumnsComeAfterWhatTheyTake();

  // A short text as two words, matched against a row's bytes at once.
  struct Words {
    uint64_t w[2] = {}, mask[2] = {};
    const char* pText = nullptr;  // the text, which outlives the words
    size_t n = 0;                 // 0: none, which matches nothing

    void Set(const char* p, size_t nText) {
      *this = Words();
      pText = p;
      n = nText;
      if (n > sizeof w) return;
      memcpy(w, p, n);
      memset(mask, 0xFF, n);
    }
    // Whether the bytes at p, in a piece that ends at pEnd, begin with the text.
    bool At(const char* p, const char* pEnd) const {
      if (n == 0) return false;
      if (n <= sizeof w && pEnd - p >= static_cast<long>(sizeof w)) {
        uint64_t a, b;
        memcpy(&a, p, 8);
        memcpy(&b, p + 8, 8);
        return (((a ^ w[0]) & mask[0]) | ((b ^ w[1]) & mask[1])) == 0;
      }
      for (size_t i = 0; i < n; ++i) {
        if (p[i] != pText[i]) return false;
      }
      return true;
    }
  };

  enum class NextResult { ROW, END, FAILED };
  enum State { RECORD_START, COMMENT, FIELD_START, UNQUOTED, QUOTED, QUOTE_SEEN, AFTER_QUOTE };
  // Where the byte-by-byte reading of a row stands.
  struct Scan {
    State state = RECORD_START;
    size_t nKeep = 0;  // the end of the last quoted part: blanks before it are the field's own
    int nQuoteLine = 0;
  };

  bool Fail(int nLine, const std::string& strField, const std::string& strMessage);

  // tick_columns.cpp: each column's field parsed into the tick, as kColumns names them.
  // The column that a header's name gives, in any letter case; OTHER when none.
  static Column ColumnNamed(std::string strName);
  bool ReadDate(std::string_view field, Tick* pTick);
  bool ReadTime(std::string_view field, Tick* pTick);
  bool ReadEpoch(std::string_view field, Tick* pTick);
  bool ReadSymbol(std::string_view field, Tick* pTick);
  bool ReadPrice(std::string_view field, Tick* pTick);
  bool ReadSettlement(std::string_view field, Tick* pTick);
  // The last symbol's ID as words to match, when the file's separator leaves it whole.
  void KnowSymbolWords();

  // tick_fast.cpp: the same reads in place, for the rows read in one go.
  const char* DateAt(const char* p, Tick* pTick);
  const char* TimeAt(const char* p, Tick* pTick);
  const char* SymbolAt(const char* p, Tick* pTick);
  const char* PriceAt(const char* p, Tick* pTick);

  // tick_rows.cpp
  // The next piece that holds a byte: an empty text, or a file of a BOM alone, has none.
  bool Fill();
  // Most bytes are past the blanks: one comparison tells them.
  bool IsBlank(char c) const {
    return static_cast<unsigned char>(c) <= ' ' &&
           (c == ' ' || c == '\r' || (c == '\t' && m_cSeparator != '\t'));
  }
  void EndField(Row* pRow, size_t nKeep);
  bool SplitPlainLine(Row* pRow, bool* pbRow);
  // Copies the moment's first row out of the piece before the piece is reused.
  void KeepMomentFirst();
  // The next row that holds something, its fields unquoted and trimmed.
  NextResult NextRow(Row* pRow);
  // The row where the text ends while *pScan stands in it.
  NextResult EndOfText(const Scan& scan, Row* pRow);
  // Takes one byte other than a line end into the row; false, with m_error filled, at a byte
  // that cannot follow a closing quote.
  bool ScanByte(char c, Scan* pScan, Row* pRow);

  // tick_reader.cpp
  // The header's columns when the row is one: any of its fields names a column.
  bool TakeHeader(const Row& row);
  // Whether the header names every column a row needs; else m_error names the first it lacks.
  bool HeaderHasNeeded(const Row& row, const int* nCount);
  bool TakeRow(const Row& row);
  // The row's fields by column: where the header puts them, else in the usual order.
  bool FieldsOf(const Row& row, std::string_view* fields, bool* bHave);
  // A datetime field as an epoch, or split into the date and time fields.
  bool SplitDateTime(const Row& row, std::string_view* fields, bool* bHave);
  // A row the same as one before it of its moment is counted; bOwnText: the fields are in the
  // row's own text, which the next row overwrites, rather than in the file's piece.
  void NoteDuplicate(const std::string_view* fields, size_t nFields, bool bOwnText, int nLine,
                     const Tick& tick);
  // The tick's second on the session's clock, which never goes back.
  bool Stamp(const Row& row, const std::string_view* fields, Tick* pTick);

  // tick_fast.cpp
  // Before the previous row's moment.
  bool GoesBack(const Tick& tick) const;
  // tick.t from its date and time; false outside the clock's range.
  bool SetSecond(Tick* pTick);
  // The tick's and its file's place as the row before the next.
  void Keep(const Tick& tick);
  // The same of a tick already in the array.
  void KeepAsPrevious(const Tick& tick);
  // Whether this file's rows may be read in one go: its separator is none of the characters a
  // date, a time or a price holds, and its columns are the usual ones or a header's without an
  // epoch.
  void SetUpFast();
  // Takes the row at m_p as a tick when it is whole in the piece and reads without a doubt;
  // false leaves it, untouched, to NextRow and TakeRow, which then read it, or refuse it, as
  // they would any row.
  bool FastRow();
  // The line's fields into the tick, each read as it comes but those of m_fastKept, which go to
  // m_fastFields for FastParseKept; false at anything unusual.
  // kUsual: the usual columns, their rules known when compiled (the calls direct).
  template <bool kUsual>
  bool FastFields(const char* p, const char** ppEol, Tick* pTick);
  // One field from p by its column (null: a column not read), to where its value ends; null
  // at anything unusual.
  const char* FastField(const ColumnRule* pRule, const char* p, Tick* pTick);
  // The fields FastFields kept, read in the order of kColumns; false at anything unusual.
  bool FastParseKept(Tick* pTick);
  bool SameMoment(const Tick& tick) const;
  // A new moment, its first row's fields in m_momentFirst or, when pLine is not null, still to
  // be split from its line.
  void StartMoment(const char* pLine);
  void SplitMomentLine();
  // The fields of a line that FastRow read.
  void SplitPlain(const char* p, std::vector<std::string_view>* pFields) const;
  // A field's bytes from p up to a separator or the line's end, less the blanks they end with.
  const char* FastScan(const char* p) const;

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
  // The row's fields by column (TakeRow).
  std::string_view m_fields[OTHER];
  bool m_bHave[OTHER] = {};

  // The last symbol a row named; its ID as words when splitting and trimming a row leaves it
  // whole (else no words), to be matched against the bytes of the rows to come.
  int m_nLastSymbol = -1;
  Words m_symbolWords;
  // The last date text read, as words, and its value.
  char m_dateText[10] = {};  // ParseDate reads at most 10 bytes
  Words m_dateWords;
  int m_nDate = 0;

  // The rows of the last tick's moment, by a hash of their fields (a few: enough for repeats).
  std::vector<uint64_t> m_momentRows;
  // The first row of the moment, hashed only when another row of it comes.
  bool m_bMomentFirstPending = false;
  bool m_bMomentFirstKept = false;  // its fields copied into m_strMomentFirst
  std::vector<std::string_view> m_momentFirst;
  const char* m_pMomentLine = nullptr;  // the first row's line in the piece, when not yet split
  std::vector<std::string_view> m_lineFields;
  std::string m_strMomentFirst;
  long long m_nDuplicates = 0;
  std::string m_strFirstDuplicate;  // FILE:LINE

  Tick m_prev{};  // its moment and line
  bool m_bHavePrev = false;
  std::string m_strPrevFile;
  bool m_bPrevInThisFile = false;  // m_strPrevFile is the file being read

  // The columns of the fields of a row read in one go (null: a column not read); none: read
  // every row by NextRow.
  static const size_t kFastFields = 16;
  const ColumnRule* m_fastColumns[kFastFields] = {};
  size_t m_nFastColumns = 0;
  size_t m_nFastFewest = 0;   // fields a row may have
  bool m_bFastUsual = false;  // the usual columns in the usual order
  // The columns whose fields come before those their read takes (bits by Column): kept in
  // m_fastFields and read once the line is split.
  unsigned m_fastKept = 0;
  bool m_bFastSetUp = false;
  std::string_view m_fastFields[OTHER];  // by column
  // The epoch of the last (date, hour) seen: ticks come in order, so one entry serves.
  int m_nCachedDate = 0;
  int m_nCachedHour = -1;
  __time64_t m_tCachedHour = 0;
};

// The columns, one row each. A row's fields are read in this order, so a column comes after the
// one its read takes; the general reader parses each, the rows read in one go first try the read
// in place (tick_fast.cpp). clang-format leaves it a table.
// clang-format off
inline constexpr TickReader::ColumnRule TickReader::kColumns[OTHER] = {
  // names                               needed  after   parse                         in place                  fills
  {{"date"},                             true,   OTHER,  &TickReader::ReadDate,        &TickReader::DateAt},     // nDate
  {{"time"},                             true,   DATE,   &TickReader::ReadTime,        &TickReader::TimeAt},     // nTime, nMilli; an offset moves nDate
  {{"datetime", "timestamp", "epoch"},   false,  OTHER,  &TickReader::ReadEpoch,       nullptr},                 // nDate, nTime, nMilli
  {{"symbol"},                           true,   OTHER,  &TickReader::ReadSymbol,      &TickReader::SymbolAt},   // nSymbol
  {{"price"},                            true,   SYMBOL, &TickReader::ReadPrice,       &TickReader::PriceAt},    // nRaw, to the symbol's decimals
  {{"settlement"},                       false,  OTHER,  &TickReader::ReadSettlement,  nullptr},                 // cSettlement
};
// clang-format on

constexpr bool TickReader::ColumnsComeAfterWhatTheyTake() {
  for (int c = 0; c < OTHER; ++c) {
    if (kColumns[c].after != OTHER && kColumns[c].after >= c) return false;
  }
  return true;
}

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_READER_H_
