// The tick files of a session: CSV rows of date, time, symbol, price and an optional settlement
// code, read into one array (sized once) so that a replay walks it without allocating.
//
//   date,time,symbol,price,settlement
//   2024-01-02,09:00:00,2330.TW,580.00
//   2024-01-02,09:00:03.250,2330.TW,580.50,0
//
// Files as spreadsheets and data vendors write them are read: a UTF-8 byte-order mark, quoted
// fields (RFC 4180), a header in any letter case and column order, with other columns ignored,
// comma, semicolon or tab as the separator (found from the first row unless given; with a
// semicolon or a tab a decimal comma is read too), dates as 2024-01-02 or 2024/1/2, times with
// fractions of a second and ISO 8601 offsets (moved onto the session's UTC+8), or one column of
// epoch numbers (seconds, milli-, micro- or nanoseconds by magnitude). Blank lines and # comments
// are skipped. Every row is checked against the session: a known symbol, a price with no more
// decimals than the symbol has (within 1e-9) and not below zero unless the symbol trades as a
// spread, and times that never go back. Rows repeated within their moment are counted.
//
// Several files (or a folder of daily files, read in name order) make one session. "-" is
// standard input; it and a pipe are read as their bytes come.
#ifndef HOST_OCOHOST_INPUTS_TICKS_H_
#define HOST_OCOHOST_INPUTS_TICKS_H_

#include <stddef.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "platform/afx/clock.h"

namespace ocohost {

struct Tick {
  __time64_t t;     // the whole second, on the session's clock: the plug-in's clock has no less
  int nDate;        // yyyymmdd
  int nTime;        // HHMMSS
  int nRaw;         // the price in units of 10^-decimals of the symbol
  int32_t nSymbol;  // index into Session::symbols
  int nLine;        // in its tick file
  uint16_t nMilli;  // the fraction of the second, kept for the order of ticks within it
  char cSettlement = '0';  // the settlement code's character; '0' when the row gives none
};

// The moment on the session's clock of a date yyyymmdd and a time HHMMSS; below 0 outside the
// clock's range. Call after PinSessionTimeZone.
__time64_t SessionMoment(int nDate, int nTime);
// "yyyy-mm-dd" of a date yyyymmdd.
std::string DateText(int nDate);

// A tick file's bytes as the content hash (os/content_hash.h) names them, taken as it is read.
struct TickFileHash {
  std::string strPath;
  uint64_t nHash = 0;
  uint64_t nSize = 0;
};

struct TickOptions {
  char cSeparator = 0;  // 0: found from each file's first row
  // Where a file's doubtful but playable rows (duplicates) are told, once a file; null: nowhere.
  std::ostream* pWarnings = nullptr;
  // Filled with every file's hash, in order, when not null (not by ParseTicks).
  std::vector<TickFileHash>* pHashes = nullptr;
  // Every row by the general reader, none read in one go: for tests that compare the two.
  bool bGeneralRowsOnly = false;
};

// The separator that a command line names: "comma", "semicolon", "tab" or one character other
// than a quote, a blank or a line end. False when it names none.
bool SeparatorFromText(const std::string& strText, char* pcSeparator);

// What --help says of tick files.
const char* TickFileHelp();

// The most ticks a sink is handed at once, and the longest line a tick file may have (bytes, its
// line end not counted): a longer one is refused without being held.
const size_t kTickBatch = 4096;
const size_t kMaxTickLine = 1 << 16;

// Receives a stream's ticks in order, a batch at a time; a batch's memory is reused once Take
// returns.
class TickSink {
 public:
  virtual ~TickSink() = default;
  // False stops the reading there (StreamTicks then returns true at once).
  virtual bool Take(const Tick* pTicks, size_t nTicks) = 0;
  // The nFile-th file of the expanded list (TickFiles of each path) is read next: the stream's
  // ticks from the nFirstTick-th on (0 the first) are its own. Told before the ticks of the
  // files before it are all taken: batches run on across files.
  virtual void FileStarts(size_t nFile, long long nFirstTick) {
    (void)nFile;
    (void)nFirstTick;
  }
};

// Reads and checks the tick files (or folders) in order as one session, as LoadTicks does, and
// hands the ticks to sink as they are read: the memory it uses does not grow with the ticks. "-"
// names standard input. False with *pError filled when a file cannot be opened or read, is a
// device (its reading would never end), holds a row that is refused or a line longer than
// kMaxTickLine, or the input holds no ticks; the ticks before the fault have been handed over.
// Duplicates are told on options.pWarnings when the reading ends; options.pHashes filled as
// LoadTicks fills it.
bool StreamTicks(const Session& session, const std::vector<std::string>& paths,
                 const TickOptions& options, TickSink& sink, InputError* pError);

// Where one day's ticks lie in a session's tick files.
struct DaySpan {
  int nDate = 0;  // yyyymmdd
  long long nTicks = 0;
  size_t nFile = 0;  // the file of its first tick, in the expanded list of the paths' files
  int nLine = 0;     // that tick's line in it
};

// The days of the tick files in order, as StreamTicks reads and checks them (its errors and
// warnings), none of their ticks kept. False with *pError filled, and *pDays empty, where
// StreamTicks fails.
bool FindDays(const Session& session, const std::vector<std::string>& paths,
              const TickOptions& options, std::vector<DaySpan>* pDays, InputError* pError);

// The ticks of one day that FindDays found, as LoadTicks gives them, into *pTicks: read from the
// day's first row (its file's first row still read first for its columns) until the day's ticks
// are in, or from the files' start when that does not give them. Warnings and hashes are not
// taken. False with *pError filled, and *pTicks empty, when the files no longer hold the day.
bool ReadDay(const Session& session, const std::vector<std::string>& paths,
             const TickOptions& options, const DaySpan& span, std::vector<Tick>* pTicks,
             InputError* pError);

// Whether a tick path can be read only once, as it comes: "-" (standard input) or a pipe (FIFO).
bool IsStreamedInput(const std::string& strPath);
// A tick path as messages name it: "standard input" for "-".
std::string TickPathName(const std::string& strPath);

// Appends the files that a tick path names to *pFiles: the file itself, or a folder's *.csv
// files in name order ("-" stays itself); false with *pError filled, *pFiles untouched, when a
// folder holds none.
bool TickFiles(const std::string& strPath, std::vector<std::string>* pFiles, InputError* pError);

// Reads and checks the tick files (or folders) in order as one session. On failure returns false
// with *pError filled and *pTicks empty.
bool LoadTicks(const Session& session, const std::vector<std::string>& paths,
               const TickOptions& options, std::vector<Tick>* pTicks, InputError* pError);
// The session's own tick files.
bool LoadTicks(const Session& session, std::vector<Tick>* pTicks, InputError* pError);
// The same from a text; strFile names it in messages.
bool ParseTicks(const Session& session, const std::string& strText, const std::string& strFile,
                std::vector<Tick>* pTicks, InputError* pError,
                const TickOptions& options = TickOptions());

// A raw price as a number.
double TickPrice(const Session& session, const Tick& tick);

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICKS_H_
