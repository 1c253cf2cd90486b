// TickReader: the rows of tick files, split into fields and checked against the session, one
// file after another, handed to a sink a batch at a time. What a row is checked against (the
// previous moment, its rows, the line) is kept here: a batch is gone once handed over. The rows are
// split in tick_rows.cpp, read in tick_reader.cpp; the usual rows are split and read in one go in
// tick_fast.cpp; both read each field by the one table of columns (tick_columns.h).
#ifndef HOST_OCOHOST_INPUTS_TICK_READER_H_
#define HOST_OCOHOST_INPUTS_TICK_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/tick_columns.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// The bytes of a tick file, a piece at a time.
class Source {
 public:
  virtual ~Source() = default;
  // The next piece; false at the end. *ppEnd may be read and holds a zero byte: the rows read in
  // one go stop there without a bound of their own.
  virtual bool Next(const char** pp, const char** ppEnd) = 0;
  // The lines passed over unread between the last piece and the one before it: a reading that
  // starts at a later row counts its lines from the file's start all the same.
  virtual int SkippedLines() { return 0; }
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
  TickReader(const Session& session, const TickOptions& options, TickSink* pSink);
  // The kept array's case: the ticks are made in the array itself, none copied, as the rows
  // are read (a batch in between costs a pass over the array's fresh memory). The array is
  // appended to.
  TickReader(const Session& session, const TickOptions& options, std::vector<Tick>* pArray);

  // Reads the file's rows into ticks, handing each batch to the sink as it fills; false at the
  // first row refused, with Error() naming it (the ticks before it stay in the batch or have
  // been handed over). True at the end, or at once when the sink stops the reading (Stopped).
  bool Read(Source& source, const std::string& strFile);
  // Hands the ticks still in the batch to the sink (nothing to do for the array).
  void HandOver();
  // Tells the sink that the nFile-th file's ticks come next.
  void StartFile(size_t nFile) {
    if (m_pSink != nullptr) m_pSink->FileStarts(nFile, Count());
  }
  bool Stopped() const { return m_bStopped; }
  // The ticks read so far.
  long long Count() const {
    return m_pArray != nullptr ? static_cast<long long>(m_pArray->size())
                               : m_nHanded + static_cast<long long>(m_nBatch);
  }

  // The row that Read refused last: file, line, field and message.
  const InputError& Error() const { return m_error; }

  // Writes "ocohost: warning: ..." to *pOut when rows repeat an earlier row of their moment;
  // nothing when there are none or pOut is null.
  void WarnOfDuplicates(std::ostream* pOut) const;

 private:
  enum class NextResult { ROW, END, FAILED };
  enum State { RECORD_START, COMMENT, FIELD_START, UNQUOTED, QUOTED, QUOTE_SEEN, AFTER_QUOTE };
  // Where the byte-by-byte reading of a row stands.
  struct Scan {
    State state = RECORD_START;
    size_t nKeep = 0;  // the end of the last quoted part: blanks before it are the field's own
    int nQuoteLine = 0;
  };

  bool Fail(int nLine, const std::string& strField, const std::string& strMessage);
  // The tick just made in the batch taken: the batch is handed over when full; false when the
  // sink stops the reading.
  bool Take() {
    if (++m_nBatch < m_nRoom) return true;
    NextBatch();
    return !m_bStopped;
  }
  // The batch handed to the sink, to be filled anew.
  void NextBatch();

  // tick_rows.cpp
  // The next piece that holds a byte: an empty text, or a file of a BOM alone, has none.
  bool Fill();
  bool IsBlank(char c) const { return IsBlankFor(c, m_cSeparator); }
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
  // The same of a tick already in the batch.
  void KeepAsPrevious(const Tick& tick);
  // Whether this file's rows may be read in one go: its separator is none of the characters a
  // date, a time or a price holds, and its columns are the usual ones or a header's without an
  // epoch.
  void SetUpFast();
  // Takes the row at m_p as a tick when it is whole in the piece and reads without a doubt;
  // false leaves it, untouched, to NextRow and TakeRow, which then read it, or refuse it, as
  // they would any row. kArray: the tick is made in the array (m_pArray), as it grows.
  template <bool kArray>
  bool FastRow();
  // The line's fields into the tick, each read as it comes but those of m_fastKept, which go to
  // m_fastFields for FastParseKept; false at anything unusual.
  // kUsual: the usual columns, their rules known when compiled (the calls direct).
  template <bool kUsual>
  bool FastFields(const char* p, const char** ppEol, Tick* pTick);
  // One field from p by its column (null: a column not read), to where its value ends; null
  // at anything unusual.
  const char* FastField(const TickColumns::Rule* pRule, const char* p, Tick* pTick);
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

  const TickOptions& m_options;
  TickSink* m_pSink = nullptr;
  std::vector<Tick>* m_pArray = nullptr;
  std::unique_ptr<Tick[]> m_batch;  // the sink's
  size_t m_nRoom = 0;               // the ticks a batch holds
  size_t m_nBatch = 0;
  long long m_nHanded = 0;
  bool m_bStopped = false;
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

  TickColumns m_columns;  // what the rows before leave for the next: the last date and symbol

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
  const TickColumns::Rule* m_fastColumns[kFastFields] = {};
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

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_READER_H_
