// TickReader: the rows of tick files, split into fields and checked against the session, one
// file after another into one array. The rows are split in tick_rows.cpp, read in tick_reader.cpp;
// the usual rows are split and read in one go in tick_fast.cpp.
#ifndef HOST_OCOHOST_INPUTS_TICK_READER_H_
#define HOST_OCOHOST_INPUTS_TICK_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

enum Column { DATE, TIME, SYMBOL, PRICE, SETTLEMENT, DATETIME, OTHER };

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
  // A short text as two words, matched against a row's bytes at once.
  struct Words {
    uint64_t w[2] = {}, mask[2] = {};
    const char* pText = nullptr;
    size_t n = 0;
  };

  TickReader(const Session& session, const TickOptions& options, std::vector<Tick>* pTicks);

  // Reads one file's rows; false with m_error filled.
  bool Read(Source& source, const std::string& strFile);

  const InputError& Error() const { return m_error; }

  // Rows that repeat an earlier row of their moment field for field, and where the first is
  // (FILE:LINE); they are kept as ticks.
  long long Duplicates() const { return m_nDuplicates; }
  const std::string& FirstDuplicate() const { return m_strFirstDuplicate; }
  // "ocohost: warning: ..." on out when there are duplicates.
  void WarnOfDuplicates(std::ostream* pOut) const;

 private:
  enum class NextResult { ROW, END, FAILED };
  enum State { RECORD_START, COMMENT, FIELD_START, UNQUOTED, QUOTED, QUOTE_SEEN, AFTER_QUOTE };

  bool Fail(int nLine, const std::string& strField, const std::string& strMessage);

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

  // tick_reader.cpp
  // The header's columns when the row is one: any of its fields names a column.
  bool TakeHeader(const Row& row);
  bool TakeRow(const Row& row);
  // The row's fields by column: where the header puts them, else in the usual order.
  bool FieldsOf(const Row& row, std::string_view* fields, bool* bHave);
  // The tick's date and time on the session's clock from its fields.
  bool Moment(const Row& row, const std::string_view* fields, bool bEpoch, Tick* pTick);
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
  // The line's fields by column into m_fastFields, its date, time and symbol read; false at
  // anything unusual.
  bool FastFields(const char* p, const char** ppEol, size_t* pnFields, Tick* pTick);
  bool FastPriceAndSettlement(size_t nFields, Tick* pTick);
  // The same of the usual columns in their usual order, each read as it comes.
  bool FastInOrder(const char* p, const char** ppEol, size_t* pnFields, Tick* pTick);
  // From where a field's value ends, the next field's start past the separator, or null.
  const char* FastNext(const char* pEnd) const;
  // A date, a symbol or (once the symbol is known) a price from p to where it ends (*ppEnd);
  // false at anything unusual.
  bool FastDate(const char* p, const char** ppEnd, Tick* pTick);
  bool FastSymbol(const char* p, const char** ppEnd, Tick* pTick);
  bool FastPrice(const char* p, const char** ppEnd, Tick* pTick);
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
  int m_nLastSymbol = -1;
  // The row's fields by column (TakeRow).
  std::string_view m_fields[OTHER];
  bool m_bHave[OTHER] = {};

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
  std::string m_strFirstDuplicate;

  Tick m_prev{};  // its moment and line
  bool m_bHavePrev = false;
  std::string m_strPrevFile;
  bool m_bPrevInThisFile = false;  // m_strPrevFile is the file being read

  // The columns of the fields of a row read in one go; none: read every row by NextRow.
  static const size_t kFastFields = 16;
  Column m_fastColumns[kFastFields] = {};
  size_t m_nFastColumns = 0;
  size_t m_nFastFewest = 0;     // fields a row may have
  bool m_bFastInOrder = false;  // date, time, symbol, price and settlement, if any
  bool m_bFastSetUp = false;
  std::string_view m_fastFields[kFastFields];
  // The last symbol a row named, when its ID splits and trims as itself; -1 none.
  int m_nFastSymbol = -1;
  Words m_fastSymbol;
  // The last date text a row read in one go had, and its value.
  char m_fastDateText[10] = {};
  Words m_fastDate;
  int m_nFastDate = 0;
  // The epoch of the last (date, hour) seen: ticks come in order, so one entry serves.
  int m_nCachedDate = 0;
  // The last date text read and its value (ParseDate reads at most 10 bytes).
  char m_cachedDateText[10] = {};
  size_t m_nCachedDateText = 0;
  int m_nCachedDateValue = 0;
  int m_nCachedHour = -1;
  __time64_t m_tCachedHour = 0;
};

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_READER_H_
