// Tick rows read against the session: the header, if any, names the columns; every row is
// a known symbol's price at a moment no earlier than the row before it.
#include "host/ocohost/inputs/tick_reader.h"

#include <string.h>
#include <time.h>

#include <algorithm>
#include <iterator>

#include "host/ocohost/inputs/tick_fields.h"
#include "host/ocohost/os/content_hash.h"

namespace ocohost {

namespace {

// Repeats are looked for among this many rows of one moment.
const size_t kMomentRows = 64;

}  // namespace

// The sink's case: m_pArray stays null, and that is what Read, HandOver and Count go by. m_options
// is a reference, so the options must outlive the reader.
TickReader::TickReader(const Session& session, const TickOptions& options, TickSink* pSink)
    : m_options(options),
      m_pSink(pSink),
      m_batch(new Tick[kTickBatch]),
      m_nRoom(kTickBatch),
      m_columns(session) {}

TickReader::TickReader(const Session& session, const TickOptions& options,
                       std::vector<Tick>* pArray)
    : m_options(options), m_pArray(pArray), m_columns(session) {}

// The batch is emptied and added to m_nHanded before the sink sees it, so Count() gives the same
// total before and during the call. A batch the sink stops at still counts as handed over. With no
// ticks the sink is not called.
void TickReader::NextBatch() {
  const size_t n = m_nBatch;
  m_nBatch = 0;
  m_nHanded += static_cast<long long>(n);
  if (n > 0 && !m_pSink->Take(m_batch.get(), n)) m_bStopped = true;
}

void TickReader::HandOver() {
  if (m_pArray == nullptr) NextBatch();
}

// Resets only what belongs to one file. The previous row, its moment and the duplicate count carry
// over, so a second file may not start before the first one ended. The source and strFile are held
// by pointer and must live until the call returns.
bool TickReader::Read(Source& source, const std::string& strFile) {
  m_strFile = &strFile;
  m_nLine = 1;
  m_bFirstPiece = true;
  m_header.clear();
  m_bHeaderSeen = false;
  m_p = m_pEnd = nullptr;
  m_pSource = &source;
  m_bPrevInThisFile = false;
  m_bFastSetUp = false;
  m_nFastColumns = 0;
  Row row;
  while (true) {
    // The case is picked outside the loop, so it is not tested again for each row. When FastRow
    // leaves a row, NextRow takes that one and the loop then tries the fast way again.
    if (m_pArray != nullptr) {
      while (m_nFastColumns > 0 && FastRow<true>()) {
      }
    } else {
      while (m_nFastColumns > 0 && FastRow<false>()) {
      }
    }
    // The sink may have stopped the reading during the fast rows; without this check NextRow would
    // go on to another row.
    if (m_bStopped) return true;
    switch (NextRow(&row)) {
      case NextResult::ROW:
        if (!TakeRow(row)) return false;
        if (m_bStopped) return true;
        // Only after the first row is it known whether the file has a header and which columns it
        // names.
        if (!m_bFastSetUp && m_bHeaderSeen) SetUpFast();
        break;
      case NextResult::END:
        KeepMomentFirst();  // the source goes, and the next file may go on in this moment
        return true;
      case NextResult::FAILED:
        return false;
    }
  }
}

bool TickReader::Fail(int nLine, const std::string& strField, const std::string& strMessage) {
  m_error = InputError{*m_strFile, nLine, strField, strMessage};
  return false;
}

// True does not mean a header was found: when no field names a column, m_header stays empty and
// TakeRow reads the same row as data.
bool TickReader::TakeHeader(const Row& row) {
  std::vector<Column> columns;
  bool bNamed = false;
  int nCount[OTHER] = {};
  for (size_t i = 0; i < row.Count(); ++i) {
    const Column column = TickColumns::Named(std::string(row.Field(i)));
    if (column != OTHER) {
      bNamed = true;
      if (++nCount[column] > 1) {
        return Fail(row.nLine, "header", "the column " + Quoted(row.Field(i)) + " comes twice");
      }
    }
    // Unknown columns are kept as OTHER too, so that m_header[i] stays the column of field i.
    columns.push_back(column);
  }
  if (!bNamed) return true;
  if (!HeaderHasNeeded(row, nCount)) return false;
  m_header = columns;
  m_nHeaderLine = row.nLine;
  return true;
}

bool TickReader::HeaderHasNeeded(const Row& row, const int* nCount) {
  const bool bDateTime = nCount[DATETIME] > 0;
  if (bDateTime && (nCount[DATE] > 0 || nCount[TIME] > 0)) {
    return Fail(row.nLine, "header", "give datetime, or date and time, not both");
  }
  // A datetime column stands in for both date and time, so neither is missed when it is there.
  for (int c = 0; c < OTHER; ++c) {
    if (!TickColumns::kColumns[c].bNeeded || nCount[c] > 0 ||
        (bDateTime && (c == DATE || c == TIME))) {
      continue;
    }
    return Fail(row.nLine, "header",
                std::string("no \"") + TickColumns::kColumns[c].names[0] +
                    "\" column (date, time, symbol and price are needed, settlement is "
                    "optional, other columns are ignored)");
  }
  return true;
}

// The order matters: the fields are found, parsed, then checked against the previous row, and only
// then does Keep make this tick the previous one. A refused row therefore never becomes the row
// the next is compared with.
bool TickReader::TakeRow(const Row& row) {
  if (!m_bHeaderSeen) {
    m_bHeaderSeen = true;
    if (!TakeHeader(row)) return false;
    if (!m_header.empty()) return true;
  }
  // Kept from row to row and cleared one by one: a fresh array a row is cleared with a slow
  // string store.
  std::string_view* fields = m_fields;
  bool* bHave = m_bHave;
  // A row without a header may have fewer fields than the one before; without the clearing it
  // would take over that row's settlement.
  for (int c = 0; c < OTHER; ++c) {
    fields[c] = std::string_view();
    bHave[c] = false;
  }
  if (!FieldsOf(row, fields, bHave)) return false;
  // bHave tells an empty field from a column that is not there: with an epoch in datetime, date
  // and time are absent and must not be reported as missing.
  for (int c = 0; c < OTHER; ++c) {
    if (TickColumns::kColumns[c].bNeeded && bHave[c] && fields[c].empty()) {
      return Fail(row.nLine, TickColumns::kColumns[c].names[0], "missing");
    }
  }
  Tick tick{};
  tick.nLine = row.nLine;
  for (int c = 0; c < OTHER; ++c) {
    // An empty field of a column a row may leave out leaves the tick's default.
    const TickColumns::Rule& rule = TickColumns::kColumns[c];
    if (!fields[c].empty() && !(m_columns.*rule.parse)(fields[c], &tick)) {
      return Fail(row.nLine, m_columns.RefusedField(), m_columns.Refusal());
    }
  }
  if (!Stamp(row, fields, &tick)) return false;
  if (m_options.pWarnings != nullptr) {
    NoteDuplicate(row.fields.data(), row.fields.size(), !row.strText.empty(), row.nLine, tick);
  }
  Keep(tick);
  return true;
}

bool TickReader::FieldsOf(const Row& row, std::string_view* fields, bool* bHave) {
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
    // Without a header the fields fill kUsualOrder from its start, so only columns at its end can
    // be left out.
    if (row.Count() < TickColumns::kUsualFewest ||
        row.Count() > std::size(TickColumns::kUsualOrder)) {
      return Fail(row.nLine, "",
                  std::to_string(row.Count()) + (row.Count() == 1 ? " field" : " fields") +
                      " where date, time, symbol, price and an optional settlement are "
                      "expected");
    }
    for (size_t i = 0; i < row.Count(); ++i) {
      fields[TickColumns::kUsualOrder[i]] = row.Field(i);
      bHave[TickColumns::kUsualOrder[i]] = true;
    }
  }
  return !bHave[DATETIME] || SplitDateTime(row, fields, bHave);
}

// Turns "2024-01-02T09:00:00+08:00" into the date "2024-01-02" and the time "09:00:00+08:00", then
// clears datetime so that TakeRow's parse loop passes it over. A text of digits alone, such as
// 20240102, counts as an epoch and stays in datetime.
bool TickReader::SplitDateTime(const Row& row, std::string_view* fields, bool* bHave) {
  const std::string_view s = fields[DATETIME];
  if (s.empty()) return Fail(row.nLine, "datetime", "missing");
  // A datetime column of numbers leaves the date and the time to the epoch.
  if (IsEpochText(s)) return true;
  const size_t nSplit = s.find_first_of(" T");
  if (nSplit == std::string_view::npos) {
    return Fail(row.nLine, "datetime",
                Quoted(s) + " is no moment YYYY-MM-DD HH:MM:SS" + kDateFormatHint);
  }
  fields[DATE] = s.substr(0, nSplit);
  fields[TIME] = s.substr(nSplit + 1);
  bHave[DATE] = bHave[TIME] = true;
  fields[DATETIME] = std::string_view();
  bHave[DATETIME] = false;
  return true;
}

namespace {

// The fields' bytes and where each ends, as a row read byte by byte holds them.
uint64_t RowHash(const std::string_view* fields, size_t nFields) {
  ContentHash hash;
  for (size_t i = 0; i < nFields; ++i) hash.Update(fields[i].data(), fields[i].size());
  size_t nEnd = 0;
  // Without the ends, the fields "ab","c" and "a","bc" would hash the same bytes; their ends 2,3
  // and 1,3 tell them apart.
  for (size_t i = 0; i < nFields; ++i) {
    nEnd += fields[i].size();
    hash.Update(&nEnd, sizeof nEnd);
  }
  return hash.Digest();
}

}  // namespace

void TickReader::KeepMomentFirst() {
  if (!m_bMomentFirstPending || m_bMomentFirstKept) return;
  SplitMomentLine();
  m_strMomentFirst.clear();
  for (std::string_view field : m_momentFirst) m_strMomentFirst.append(field.data(), field.size());
  size_t nStart = 0;
  // The views are moved in a second pass because appending may reallocate the string, which would
  // leave views set earlier dangling. Each view's size is still right, so the sizes alone give the
  // new places.
  for (std::string_view& field : m_momentFirst) {
    field = std::string_view(m_strMomentFirst.data() + nStart, field.size());
    nStart += field.size();
  }
  m_bMomentFirstKept = true;
}

void TickReader::NoteDuplicate(const std::string_view* fields, size_t nFields, bool bOwnText,
                               int nLine, const Tick& tick) {
  if (!SameMoment(tick)) {
    // Hashed only when another row of its moment comes: most moments have one. Its fields stay
    // in the file's piece until the next is read (Fill keeps them), or in the row's own text,
    // which the next row overwrites.
    StartMoment(nullptr);
    m_momentFirst.assign(fields, fields + nFields);
    if (bOwnText) KeepMomentFirst();
    return;
  }
  // The second row of a moment makes the first one's hash due. For rows A, B, A: B brings in the
  // hash of A and adds its own, and the third row then matches A and is counted.
  if (m_bMomentFirstPending) {
    m_bMomentFirstPending = false;
    SplitMomentLine();
    m_momentRows.push_back(RowHash(m_momentFirst.data(), m_momentFirst.size()));
  }
  const uint64_t nHash = RowHash(fields, nFields);
  // Once kMomentRows different rows are held, a new one is no longer remembered, so its later
  // repeats go uncounted; this bounds the search for each row.
  if (std::find(m_momentRows.begin(), m_momentRows.end(), nHash) != m_momentRows.end()) {
    if (m_nDuplicates++ == 0) m_strFirstDuplicate = *m_strFile + ":" + std::to_string(nLine);
  } else if (m_momentRows.size() < kMomentRows) {
    m_momentRows.push_back(nHash);
  }
}

void TickReader::WarnOfDuplicates(std::ostream* pOut) const {
  if (pOut == nullptr || m_nDuplicates == 0) return;
  *pOut << "ocohost: warning: " << m_nDuplicates
        << (m_nDuplicates == 1 ? " row repeats" : " rows repeat")
        << " a row of the same moment field for field (the first at " << m_strFirstDuplicate
        << "); played as the file has them, each a tick\n";
}

bool TickReader::Stamp(const Row& row, const std::string_view* fields, Tick* pTick) {
  if (GoesBack(*pTick)) {
    // The previous row may be the last of an earlier file, in which case a line number alone would
    // mislead.
    const std::string strWhere = m_strPrevFile == *m_strFile
                                     ? "line " + std::to_string(m_prev.nLine)
                                     : m_strPrevFile + ":" + std::to_string(m_prev.nLine);
    return Fail(
        row.nLine, "time",
        (fields[DATE].empty() ? std::string(fields[DATETIME])
                              : std::string(fields[DATE]) + " " + std::string(fields[TIME])) +
            " is before the previous row's " + ClockText(m_prev.nTime, m_prev.nMilli) + " (" +
            strWhere + "): times never go back; sort the rows by time (pandas: sort_values)");
  }
  if (!SetSecond(pTick)) return Fail(row.nLine, "date", "outside the clock's range");
  return true;
}

}  // namespace ocohost
