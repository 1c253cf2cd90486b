// Tick files on disk: the files a path names, read a piece at a time and handed on in batches,
// or into one array sized once for them all; and the same from a text.
#include "host/ocohost/inputs/ticks.h"

#include <stdio.h>
#include <string.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>

#include "host/ocohost/inputs/tick_reader.h"
#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/os/paths.h"

namespace ocohost {

// The numbers are taken apart by their decimal places: 20240102 gives year 124 (counted from
// 1900), month 0 (counted from 0) and day 2; 90000 gives 9, 0 and 0.
__time64_t SessionMoment(int nDate, int nTime) {
  struct tm tm = {};
  tm.tm_year = nDate / 10000 - 1900;
  tm.tm_mon = nDate / 100 % 100 - 1;
  tm.tm_mday = nDate % 100;
  tm.tm_hour = nTime / 10000;
  tm.tm_min = nTime / 100 % 100;
  tm.tm_sec = nTime % 100;
  // Negative means not known, where 0 would claim that no daylight saving holds.
  tm.tm_isdst = -1;
  return AfxMakeTime64(&tm);
}

std::string DateText(int nDate) {
  char sz[16];
  snprintf(sz, sizeof sz, "%04d-%02d-%02d", nDate / 10000, nDate / 100 % 100, nDate % 100);
  return sz;
}

namespace {

// Read in pieces of this size: the whole file never sits in memory beside its ticks.
const size_t kChunk = 1 << 20;
// Tick rows are longer than this but for the shortest epoch rows, which only make the array grow.
const uintmax_t kShortRow = 16;

// Hands out the whole text as one piece, without a copy. An empty text still gives one piece, of
// no bytes; TickReader::Fill passes over it and asks again.
class TextSource : public Source {
 public:
  explicit TextSource(const std::string& strText) : m_strText(strText) {}
  // The string's own closing zero ends the piece.
  bool Next(const char** pp, const char** ppEnd) override {
    if (m_bDone) return false;
    m_bDone = true;
    *pp = m_strText.data();
    *ppEnd = m_strText.data() + m_strText.size();
    return true;
  }

 private:
  // A reference: the text must outlive the source and stay unchanged while it is read.
  const std::string& m_strText;
  bool m_bDone = false;
};

// Whether the bytes hold a whole line other than a blank one or a comment: the separator is
// found from the first such line, which must not be cut where a pipe's piece ends.
bool HoldsFirstRow(const char* p, const char* pEnd) {
  while (p < pEnd) {
    const char* pEol = static_cast<const char*>(memchr(p, '\n', pEnd - p));
    if (pEol == nullptr) return false;
    while (p < pEol && (*p == ' ' || *p == '\r')) ++p;
    if (p < pEol && *p != '#') return true;
    p = pEol + 1;
  }
  return false;
}

// The end of the line of a file's first row where the bytes show it beyond doubt, whatever the
// separator: the lines before it blank or comments, the row unquoted and opening with neither a
// tab nor a '#'; null otherwise. *pnLine is the row's line.
const char* FirstRowEnd(const char* p, const char* pEnd, int* pnLine) {
  if (pEnd - p >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
  for (int nLine = 1; p < pEnd; ++nLine) {
    const char* pEol = static_cast<const char*>(memchr(p, '\n', pEnd - p));
    if (pEol == nullptr) return nullptr;
    const char* q = p;
    while (q < pEol && (*q == ' ' || *q == '\r')) ++q;
    if (q < pEol && *q != '#') {
      if (*q == '\t' || memchr(q, '"', pEol - q) != nullptr) return nullptr;
      *pnLine = nLine;
      return pEol + 1;
    }
    p = pEol + 1;
  }
  return nullptr;
}

// A file's bytes a piece at a time; a pipe's (or standard input's) as they come, so that its
// ticks are handed on while its writer is still writing.
class FileSource : public Source {
 public:
  FileSource(FILE* pFile, bool bStreamed, ContentHash* pHash)
      : m_pFile(pFile), m_bStreamed(bStreamed), m_pHash(pHash), m_buffer(new char[kChunk + 1]) {}
  ~FileSource() override {
    if (m_pFile != stdin) fclose(m_pFile);
  }
  bool Next(const char** pp, const char** ppEnd) override {
    if (m_nSkipTo > 0) return NextSkipping(pp, ppEnd);
    const size_t n = m_bStreamed ? ReadStreamed() : fread(m_buffer.get(), 1, kChunk, m_pFile);
    if (n == 0) return false;
    if (m_pHash != nullptr) m_pHash->Update(m_buffer.get(), n);
    m_buffer[n] = 0;
    *pp = m_buffer.get();
    *ppEnd = m_buffer.get() + n;
    return true;
  }
  int SkippedLines() override {
    const int n = m_nSkipped;
    m_nSkipped = 0;
    return n;
  }
  bool Failed() const { return m_bFailed || ferror(m_pFile) != 0; }
  // The file's first row, then its rows from line nLine on, those between passed over unread;
  // the whole file where its first row is not plainly a line of its own before nLine. For a
  // file read, not hashed.
  void SkipTo(int nLine) { m_nSkipTo = nLine; }

 private:
  // What has come; the first piece at least up to the end of the first row (or the end, or
  // a full piece), as a file's first piece would hold it.
  size_t ReadStreamed() {
    size_t n = 0;
    while (n < kChunk) {
      const long nRead = ReadAvailable(m_pFile, m_buffer.get() + n, kChunk - n);
      if (nRead <= 0) {
        m_bFailed = nRead < 0;
        break;
      }
      n += static_cast<size_t>(nRead);
      if (!m_bFirst || HoldsFirstRow(m_buffer.get(), m_buffer.get() + n)) break;
    }
    m_bFirst = false;
    return n;
  }

  // SkipTo's first piece, the bytes up to the first row's line end, then the piece from line
  // m_nSkipTo on.
  bool NextSkipping(const char** pp, const char** ppEnd) {
    if (m_strFirstRow.empty()) {
      const size_t n = fread(m_buffer.get(), 1, kChunk, m_pFile);
      if (n == 0) return false;
      int nRowLine = 0;
      const char* pRowEnd = FirstRowEnd(m_buffer.get(), m_buffer.get() + n, &nRowLine);
      m_pRest = m_buffer.get();
      m_pRestEnd = m_buffer.get() + n;
      if (pRowEnd == nullptr || nRowLine + 1 >= m_nSkipTo) return ServeRest(pp, ppEnd);
      m_strFirstRow.assign(m_pRest, pRowEnd);  // its own zero ends the piece
      m_pRest = pRowEnd;
      m_nToPass = m_nSkipTo - 1 - nRowLine;
      *pp = m_strFirstRow.data();
      *ppEnd = m_strFirstRow.data() + m_strFirstRow.size();
      return true;
    }
    m_nSkipped = m_nToPass;
    for (; m_nToPass > 0; --m_nToPass) {
      const char* pEol;
      while ((pEol = static_cast<const char*>(memchr(m_pRest, '\n', m_pRestEnd - m_pRest))) ==
             nullptr) {
        const size_t n = fread(m_buffer.get(), 1, kChunk, m_pFile);
        if (n == 0) return false;
        m_pRest = m_buffer.get();
        m_pRestEnd = m_buffer.get() + n;
      }
      m_pRest = pEol + 1;
    }
    return ServeRest(pp, ppEnd);
  }
  // What is left of the buffer as the next piece; the file read on from there.
  bool ServeRest(const char** pp, const char** ppEnd) {
    m_nSkipTo = 0;
    if (m_pRest == m_pRestEnd) return Next(pp, ppEnd);
    m_buffer[m_pRestEnd - m_buffer.get()] = 0;
    *pp = m_pRest;
    *ppEnd = m_pRestEnd;
    return true;
  }

  FILE* m_pFile;
  bool m_bStreamed;
  bool m_bFirst = true;
  int m_nSkipTo = 0;
  int m_nToPass = 0;   // line ends still to pass over
  int m_nSkipped = 0;  // passed over, for SkippedLines
  std::string m_strFirstRow;
  const char* m_pRest = nullptr;
  const char* m_pRestEnd = nullptr;
  bool m_bFailed = false;
  ContentHash* m_pHash;
  std::unique_ptr<char[]> m_buffer;
};

// The array's pages in 2 MiB pieces where the system has them: a million ticks fill 8,000 pages
// of 4 KiB, each a fault of its own. The pieces that are never filled are never touched.
void AskForLargePages(std::vector<Tick>* pTicks) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // A power of two, so that the masks below can round to it.
  const uintptr_t kLarge = 2 << 20;
  // The start is rounded up and the end down, so that only whole pieces inside the array are
  // named. An array from 3 MiB to 9 MiB gives 4 to 8; one that holds no whole piece gives nEnd <=
  // nStart and is left alone.
  const uintptr_t nStart =
      (reinterpret_cast<uintptr_t>(pTicks->data()) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t nEnd =
      reinterpret_cast<uintptr_t>(pTicks->data() + pTicks->capacity()) & ~(kLarge - 1);
  // Only advice: the result is ignored, as the array works with small pages too.
  if (nEnd > nStart) madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
#else
  (void)pTicks;
#endif
}

FILE* OpenTickFile(const std::string& strFile, InputError* pError) {
  if (strFile == "-") {
    StdinAsBytes();
    return stdin;
  }
  const FileKind kind = KindOfFile(strFile);
  if (kind == FileKind::DIRECTORY) {
    *pError = InputError{strFile, 0, "", "is a directory without tick files (*.csv)"};
    return nullptr;
  }
  if (kind == FileKind::DEVICE) {
    *pError = InputError{strFile, 0, "", "is a device, not a file: its ticks would never end"};
    return nullptr;
  }
  FILE* pFile = OpenFile(strFile, "rb");
  if (pFile == nullptr) *pError = InputError{strFile, 0, "", "cannot open the tick file"};
  return pFile;
}

}  // namespace

const char* TickFileHelp() {
  return R"(A tick file is CSV: date,time,symbol,price[,settlement], e.g.
  2024-01-02,09:00:00,2330.TW,580.00
with an optional header line naming the columns in any order and letter case (date, time,
symbol, price, settlement; or datetime, timestamp or epoch instead of date and time; other
columns are ignored), # comments, fields in double quotes where they hold the separator, and the
settlement code a single character (default 0). The separator is a comma, a semicolon or a tab,
found from the first row unless --separator gives it; with a semicolon or a tab, 580,50 is read
as 580.50. Every row has as many fields as the header. Times never go back. Session times are
Taiwan time (UTC+8); a time with an ISO 8601 offset (2024-01-02T09:00:01+08:00, Z for UTC) is
moved onto it, and the offset may change from row to row. Dates are 2024-01-02 or 2024/1/2
(month and day of one digit or two), hours 09 or 9. A datetime column may hold a number instead:
seconds since 1970-01-01 UTC when below 10^11, milliseconds below 10^14, microseconds below
10^17, nanoseconds above. A time may have a fraction (09:00:00.250): the plug-in's clock counts
whole seconds, so a tick plays at the start of its second, after the ticks before it in the
file; ticks of one second keep their order. A price within 1e-9 of one with the symbol's
decimals (98.10000000000008, as binary floating point is written out) is read as that price.
Rows that repeat a row of their moment field for field are told once and played as they are. Prices below zero are refused, except for a symbol ordered as a spread
(option_spread, two_leg). "ticks" may name several files, or a folder whose *.csv files (say one
per day) are read in name order: together they make one session. "-" reads standard input (and
a named pipe is read the same way), the ticks played as they come. A line may hold 65536 bytes.
)";
}

bool IsStreamedInput(const std::string& strPath) {
  return strPath == "-" || KindOfFile(strPath) == FileKind::PIPE;
}

std::string TickPathName(const std::string& strPath) {
  return strPath == "-" ? "standard input" : strPath;
}

bool TickFiles(const std::string& strPath, std::vector<std::string>* pFiles, InputError* pError) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (strPath == "-" || !fs::is_directory(FsPath(strPath), error)) {
    pFiles->push_back(strPath);
    return true;
  }
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(FsPath(strPath), error)) {
    std::string strExt = Utf8Path(entry.path().extension());
    for (char& c : strExt) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (strExt == ".csv" && !entry.is_directory(error)) found.push_back(Utf8Path(entry.path()));
  }
  if (found.empty()) {
    *pError = InputError{strPath, 0, "", "is a directory without tick files (*.csv)"};
    return false;
  }
  std::sort(found.begin(), found.end());
  pFiles->insert(pFiles->end(), found.begin(), found.end());
  return true;
}

namespace {

bool ExpandPaths(const std::vector<std::string>& paths, std::vector<std::string>* pFiles,
                 InputError* pError) {
  for (const std::string& strPath : paths) {
    if (!TickFiles(strPath, pFiles, pError)) return false;
  }
  return true;
}

// Where a reading starts: its first file, and the line in it of the first row wanted (0: all).
struct ReadFrom {
  size_t nFile = 0;
  int nLine = 0;
};

// StreamTicks of the files the paths name, by reader.
bool StreamFiles(const std::vector<std::string>& paths, const std::vector<std::string>& files,
                 const TickOptions& options, TickReader& reader, InputError* pError,
                 ReadFrom from = ReadFrom()) {
  if (options.pHashes != nullptr) options.pHashes->clear();
  for (size_t nFile = from.nFile; nFile < files.size(); ++nFile) {
    const std::string& strFile = files[nFile];
    reader.StartFile(nFile);
    FILE* pFile = OpenTickFile(strFile, pError);
    if (pFile == nullptr) {
      reader.HandOver();
      return false;
    }
    ContentHash hash;
    FileSource source(pFile, IsStreamedInput(strFile),
                      options.pHashes != nullptr ? &hash : nullptr);
    if (nFile == from.nFile && from.nLine > 0) source.SkipTo(from.nLine);
    const bool bOk = reader.Read(source, strFile);
    if (reader.Stopped()) return true;
    if (!bOk || source.Failed()) {
      *pError = bOk ? InputError{strFile, 0, "", "cannot read the tick file"} : reader.Error();
      reader.HandOver();
      return false;
    }
    if (options.pHashes != nullptr) {
      options.pHashes->push_back(TickFileHash{strFile, hash.Digest(), hash.Size()});
    }
  }
  if (reader.Count() == 0) {
    *pError = InputError{files.size() == 1 ? files[0] : paths[0], 0, "", "no ticks"};
    return false;
  }
  reader.HandOver();
  if (reader.Stopped()) return true;
  reader.WarnOfDuplicates(options.pWarnings);
  return true;
}

}  // namespace

bool StreamTicks(const Session& session, const std::vector<std::string>& paths,
                 const TickOptions& options, TickSink& sink, InputError* pError) {
  std::vector<std::string> files;
  if (!ExpandPaths(paths, &files, pError)) return false;
  TickReader reader(session, options, &sink);
  return StreamFiles(paths, files, options, reader, pError);
}

namespace {

// The days of the ticks, as they come.
class DaysSink : public TickSink {
 public:
  explicit DaysSink(std::vector<DaySpan>* pDays) : m_days(*pDays) {}
  bool Take(const Tick* pTicks, size_t nTicks) override {
    for (size_t i = 0; i < nTicks; ++i, ++m_nTick) {
      // The files' starts still ahead of this tick, the last of them its file.
      while (m_nNextStart < m_starts.size() && m_starts[m_nNextStart].second <= m_nTick) {
        m_nFile = m_starts[m_nNextStart++].first;
      }
      if (m_days.empty() || m_days.back().nDate != pTicks[i].nDate) {
        m_days.push_back(DaySpan{pTicks[i].nDate, 0, m_nFile, pTicks[i].nLine});
      }
      ++m_days.back().nTicks;
    }
    return true;
  }
  void FileStarts(size_t nFile, long long nFirstTick) override {
    m_starts.emplace_back(nFile, nFirstTick);
  }

 private:
  std::vector<DaySpan>& m_days;
  std::vector<std::pair<size_t, long long>> m_starts;  // (file, its first tick)
  size_t m_nNextStart = 0;
  size_t m_nFile = 0;
  long long m_nTick = 0;
};

// The ticks of one date, up to the count wanted; the reading stops once they are in.
class DaySink : public TickSink {
 public:
  DaySink(const DaySpan& span, std::vector<Tick>* pTicks) : m_span(span), m_ticks(*pTicks) {}
  bool Take(const Tick* pTicks, size_t nTicks) override {
    for (size_t i = 0; i < nTicks && !Full(); ++i) {
      if (pTicks[i].nDate == m_span.nDate) m_ticks.push_back(pTicks[i]);
    }
    return !Full();
  }
  bool Full() const { return static_cast<long long>(m_ticks.size()) >= m_span.nTicks; }
  // The day as FindDays found it: its count, from its first row.
  bool Whole() const { return Full() && m_ticks.front().nLine == m_span.nLine; }

 private:
  const DaySpan& m_span;
  std::vector<Tick>& m_ticks;
};

// The day's ticks read by reader into *pTicks, from where the day starts or from the start.
bool ReadDayFrom(const Session& session, const std::vector<std::string>& paths,
                 const std::vector<std::string>& files, const TickOptions& options,
                 const DaySpan& span, ReadFrom from, std::vector<Tick>* pTicks,
                 InputError* pError) {
  pTicks->clear();
  pTicks->reserve(static_cast<size_t>(span.nTicks));
  DaySink sink(span, pTicks);
  TickReader reader(session, options, &sink);
  if (!StreamFiles(paths, files, options, reader, pError, from)) return false;
  if (sink.Whole()) return true;
  *pError = InputError{files[span.nFile], span.nLine, "",
                       "has changed: it no longer holds the ticks of " + DateText(span.nDate) +
                           " it held when first read"};
  return false;
}

}  // namespace

bool FindDays(const Session& session, const std::vector<std::string>& paths,
              const TickOptions& options, std::vector<DaySpan>* pDays, InputError* pError) {
  pDays->clear();
  DaysSink sink(pDays);
  if (!StreamTicks(session, paths, options, sink, pError)) {
    pDays->clear();
    return false;
  }
  return true;
}

bool ReadDay(const Session& session, const std::vector<std::string>& paths,
             const TickOptions& options, const DaySpan& span, std::vector<Tick>* pTicks,
             InputError* pError) {
  TickOptions quiet = options;
  quiet.pWarnings = nullptr;
  quiet.pHashes = nullptr;
  std::vector<std::string> files;
  bool bOk = ExpandPaths(paths, &files, pError);
  if (bOk && span.nFile >= files.size()) {
    *pError = InputError{paths.empty() ? "" : paths[0], 0, "", "lists fewer tick files now"};
    bOk = false;
  }
  // A line skip that a quoted line end fooled, say, gives another count: then from the start.
  if (bOk) {
    bOk = ReadDayFrom(session, paths, files, quiet, span, ReadFrom{span.nFile, span.nLine}, pTicks,
                      pError) ||
          ReadDayFrom(session, paths, files, quiet, span, ReadFrom(), pTicks, pError);
  }
  if (!bOk) pTicks->clear();
  return bOk;
}

bool LoadTicks(const Session& session, const std::vector<std::string>& paths,
               const TickOptions& options, std::vector<Tick>* pTicks, InputError* pError) {
  pTicks->clear();
  std::vector<std::string> files;
  if (!ExpandPaths(paths, &files, pError)) return false;
  // One pass: the array is reserved from the files' sizes, a row at most every kShortRow bytes;
  // the pages it does not fill are never touched, so they cost address space, not memory.
  uintmax_t nBytes = 0;
  for (const std::string& strFile : files) {
    std::error_code error;
    const uintmax_t n = std::filesystem::file_size(FsPath(strFile), error);
    if (!error) nBytes += n;
  }
  pTicks->reserve(static_cast<size_t>(nBytes / kShortRow + 1));
  AskForLargePages(pTicks);
  TickReader reader(session, options, pTicks);
  if (!StreamFiles(paths, files, options, reader, pError)) {
    pTicks->clear();
    return false;
  }
  return true;
}

bool LoadTicks(const Session& session, std::vector<Tick>* pTicks, InputError* pError) {
  // The list wins over the single file when both are set.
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
  reader.HandOver();
  if (pTicks->empty()) {
    *pError = InputError{strFile, 0, "", "no ticks"};
    return false;
  }
  reader.WarnOfDuplicates(options.pWarnings);
  return true;
}

double TickPrice(const Session& session, const Tick& tick) {
  // With two decimals 10150 becomes 1015 and then 101.5.
  double f = tick.nRaw;
  for (int i = 0; i < session.symbols[tick.nSymbol].kit.nDP; ++i) f /= 10.0;
  return f;
}

}  // namespace ocohost
