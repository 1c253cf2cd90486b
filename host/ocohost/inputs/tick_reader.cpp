// Tick rows read against the session: the header, if any, names the columns; every row is
// a known symbol's price at a moment no earlier than the row before it.
#include "host/ocohost/inputs/tick_reader.h"

#include <string.h>
#include <time.h>

#include <algorithm>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/tick_fields.h"
#include "host/ocohost/os/content_hash.h"

namespace ocohost {

namespace {

// Indexed by Column, so the order must follow that enum from DATE to DATETIME; TakeHeader relies
// on there being OTHER names.
const char* const kColumnNames[] = {"date", "time", "symbol", "price", "settlement", "datetime"};

std::string Quoted(std::string_view s) { return "\"" + Echo(s) + "\""; }

// The usual fix of a moment written in a form not read here.
// Repeats are looked for among this many rows of one moment.
const size_t kMomentRows = 64;

const char kDateFormatHint[] = " (pandas: to_csv(date_format=\"%Y-%m-%d %H:%M:%S\"))";

}  // namespace

// Holds references to the session, the options and the tick array, so they must outlive the
// reader.
TickReader::TickReader(const Session& session, const TickOptions& options,
                       std::vector<Tick>* pTicks)
    : m_session(session), m_options(options), m_ticks(*pTicks), m_negative(session.symbols.size()) {
  m_index.reserve(session.symbols.size() * 2);
  for (size_t s = 0; s < session.symbols.size(); ++s) {
    // emplace keeps an existing entry, so of two symbols with one ID the first is found.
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

// Resets what belongs to one file. The previous tick, the moment's rows and the duplicate count
// carry over, so order and repeats are checked across files read one after another. strFile is
// held by pointer while its rows are read.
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
    // Takes rows in one go for as long as that works. A row FastRow leaves goes through NextRow
    // and TakeRow below, and then the fast path is tried again.
    while (m_nFastColumns > 0 && FastRow()) {
    }
    switch (NextRow(&row)) {
      case NextResult::ROW:
        if (!TakeRow(row)) return false;
        // Waits for the first row to be taken, because the fast columns depend on whether there is
        // a header.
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

// Returns false so that a check can report and leave in one statement. The file name is copied, so
// the error does not depend on the string passed to Read.
bool TickReader::Fail(int nLine, const std::string& strField, const std::string& strMessage) {
  m_error = InputError{*m_strFile, nLine, strField, strMessage};
  return false;
}

// One known name is enough to make the row a header, and a missing column is then an error. With
// no known name it returns true and leaves m_header empty, which tells TakeRow to read the row as
// data.
bool TickReader::TakeHeader(const Row& row) {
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
    // Both names stand for the datetime column, so a header with datetime and epoch together is
    // refused below as a column that comes twice.
    if (strName == "timestamp" || strName == "epoch") column = DATETIME;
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
    // A datetime column supplies both the date and the time.
    if (bDateTime && (column == DATE || column == TIME)) continue;
    if (nCount[column] == 0) {
      return Fail(row.nLine, "header",
                  std::string("no \"") + kColumnNames[column] +
                      "\" column (date, time, symbol and price are needed, settlement is "
                      "optional, other columns are ignored)");
    }
  }
  // Set after the checks have passed; a header that is not empty switches FieldsOf to placing
  // fields by column.
  m_header = columns;
  m_nHeaderLine = row.nLine;
  return true;
}

// Fills a local tick and hands it to Keep as the last step, so a row refused on the way is not
// kept.
bool TickReader::TakeRow(const Row& row) {
  if (!m_bHeaderSeen) {
    m_bHeaderSeen = true;
    if (!TakeHeader(row)) return false;
    // A header holds no tick, so the row ends here. Without one the first row goes on below as
    // data.
    if (!m_header.empty()) return true;
  }
  // Kept from row to row and cleared one by one: a fresh array a row is cleared with a slow
  // string store.
  std::string_view* fields = m_fields;
  bool* bHave = m_bHave;
  for (int c = 0; c < OTHER; ++c) {
    fields[c] = std::string_view();
    bHave[c] = false;
  }
  if (!FieldsOf(row, fields, bHave)) return false;
  // A datetime column of numbers leaves the date and the time to the epoch.
  const bool bEpoch = bHave[DATETIME] && !bHave[DATE];
  // Runs up to PRICE. Settlement is left out because it is optional, and an epoch row starts at
  // SYMBOL since it has no date or time text.
  for (int c = bEpoch ? SYMBOL : DATE; c < 4; ++c) {
    if (fields[c].empty()) return Fail(row.nLine, kColumnNames[c], "missing");
  }
  Tick tick{};
  tick.nLine = row.nLine;
  if (!Moment(row, fields, bEpoch, &tick)) return false;
  const std::string_view id = fields[SYMBOL];
  // Rows that repeat the last symbol skip the map lookup and the string it needs.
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
  // A comma can be a decimal sign when it does not separate fields: 1,5 is 1.5 in a file split by
  // semicolons and no number in one split by commas.
  switch (ParsePrice(price, nDP, m_cSeparator != ',', &tick.nRaw)) {
    case PriceResult::OK:
      break;
    case PriceResult::NOT_A_NUMBER:
      return Fail(row.nLine, "price", Quoted(price) + " is no number");
    case PriceResult::TOO_PRECISE:
      return Fail(row.nLine, "price",
                  Echo(price) + " has more decimals than " + strID + "'s " + std::to_string(nDP) +
                      "; round the prices to " + std::to_string(nDP) +
                      " (pandas: to_csv(float_format=\"%." + std::to_string(nDP) + "f\"))");
    case PriceResult::TOO_LARGE:
      return Fail(row.nLine, "price", Echo(price) + " is too large for a quote");
  }
  // Tests the integer, so a text like -0.00 passes as zero.
  if (tick.nRaw < 0 && !m_negative[m_nLastSymbol]) {
    return Fail(row.nLine, "price",
                Echo(price) + " is below zero, where " + strID +
                    " cannot trade: only a spread (ordered as option_spread or two_leg) can");
  }
  // A missing column and an empty field both mean '0'.
  tick.cSettlement = '0';
  if (bHave[SETTLEMENT] && !fields[SETTLEMENT].empty()) {
    const std::string_view s = fields[SETTLEMENT];
    // Accepts one printable ASCII character other than the space.
    if (s.size() != 1 || s[0] < '!' || s[0] > '~') {
      return Fail(row.nLine, "settlement", Quoted(s) + " is not one character");
    }
    tick.cSettlement = s[0];
  }
  // The order matters: Stamp and NoteDuplicate compare the tick with the row before it, and Keep
  // then makes this tick that row.
  if (!Stamp(row, fields, &tick)) return false;
  NoteDuplicate(row.fields.data(), row.fields.size(), !row.strText.empty(), row.nLine, tick);
  Keep(tick);
  return true;
}

// Fills views without copying, so they last as long as the row's text or the piece it points to.
// Entries it does not set keep the empty values TakeRow gave them.
bool TickReader::FieldsOf(const Row& row, std::string_view* fields, bool* bHave) {
  if (!m_header.empty()) {
    // The count must match exactly, since a missing or extra separator would shift values into the
    // wrong columns.
    if (row.Count() != m_header.size()) {
      return Fail(row.nLine, "",
                  std::to_string(row.Count()) + " fields where the header (line " +
                      std::to_string(m_nHeaderLine) + ") has " + std::to_string(m_header.size()));
    }
    for (size_t i = 0; i < row.Count(); ++i) {
      // OTHER is also the size of both arrays, so it must not be used as an index.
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
    // The position serves as the column, because the usual order is that of the first five values
    // of Column.
    for (size_t i = 0; i < row.Count(); ++i) {
      fields[i] = row.Field(i);
      bHave[i] = true;
    }
  }
  if (bHave[DATETIME]) {
    const std::string_view s = fields[DATETIME];
    const size_t nSplit = s.find_first_of(" T");
    if (s.empty()) return Fail(row.nLine, "datetime", "missing");
    // Leaves DATE unset, which is how TakeRow knows that Moment must read a number.
    if (IsEpochText(s)) return true;
    if (nSplit == std::string_view::npos) {
      return Fail(row.nLine, "datetime",
                  Quoted(s) + " is no moment YYYY-MM-DD HH:MM:SS" + kDateFormatHint);
    }
    // Splits at the first space or T: 2024-01-02T09:30:00 gives the date 2024-01-02 and the time
    // 09:30:00. From here the row is treated like one with two columns.
    fields[DATE] = s.substr(0, nSplit);
    fields[TIME] = s.substr(nSplit + 1);
    bHave[DATE] = bHave[TIME] = true;
  }
  return true;
}

namespace {

// The fields' bytes and where each ends, as a row read byte by byte holds them.
uint64_t RowHash(const std::string_view* fields, size_t nFields) {
  ContentHash hash;
  for (size_t i = 0; i < nFields; ++i) hash.Update(fields[i].data(), fields[i].size());
  size_t nEnd = 0;
  // The ends tell apart rows whose bytes join to the same text: ab,c ends at 2 and 3, a,bc at 1
  // and 3.
  for (size_t i = 0; i < nFields; ++i) {
    nEnd += fields[i].size();
    hash.Update(&nEnd, sizeof nEnd);
  }
  return hash.Digest();
}

}  // namespace

void TickReader::KeepMomentFirst() {
  // Besides saving work, the second test protects the copy: once kept, the fields point into
  // m_strMomentFirst, and clearing it would take their text away.
  if (!m_bMomentFirstPending || m_bMomentFirstKept) return;
  // Splits a line that was noted but not yet split, so that there are fields to copy.
  SplitMomentLine();
  m_strMomentFirst.clear();
  for (std::string_view field : m_momentFirst) m_strMomentFirst.append(field.data(), field.size());
  // The views are moved after the whole text is in place, because appending may reallocate the
  // string. The sizes are still the old ones: fields of 10 and 8 bytes start at 0 and 10, and the
  // next at 18.
  size_t nStart = 0;
  for (std::string_view& field : m_momentFirst) {
    field = std::string_view(m_strMomentFirst.data() + nStart, field.size());
    nStart += field.size();
  }
  m_bMomentFirstKept = true;
}

// Compares a row with the earlier ones of its moment through hashes of their fields. A row of a
// new moment is merely remembered, and the first row is hashed when a second one arrives.
void TickReader::NoteDuplicate(const std::string_view* fields, size_t nFields, bool bOwnText,
                               int nLine, const Tick& tick) {
  if (!SameMoment(tick)) {
    // Hashed only when another row of its moment comes: most moments have one. Its fields stay
    // in the file's piece until the next is read (Fill keeps them), or in the row's own text,
    // which the next row overwrites.
    StartMoment(nullptr);
    m_momentFirst.assign(fields, fields + nFields);
    // The row's own text is overwritten by the next row, so its fields are copied at once instead
    // of when the piece changes.
    if (bOwnText) KeepMomentFirst();
    return;
  }
  // The second row of the moment: the first one is hashed now, before the search, so that it can
  // be found.
  if (m_bMomentFirstPending) {
    m_bMomentFirstPending = false;
    SplitMomentLine();
    m_momentRows.push_back(RowHash(m_momentFirst.data(), m_momentFirst.size()));
  }
  const uint64_t nHash = RowHash(fields, nFields);
  if (std::find(m_momentRows.begin(), m_momentRows.end(), nHash) != m_momentRows.end()) {
    // The count goes up for each repeat, while the place is noted for the first one alone.
    if (m_nDuplicates++ == 0) m_strFirstDuplicate = *m_strFile + ":" + std::to_string(nLine);
  } else if (m_momentRows.size() < kMomentRows) {
    // Caps the search per row. Once kMomentRows hashes are held, further rows are still compared
    // with them but not remembered.
    m_momentRows.push_back(nHash);
  }
}

void TickReader::WarnOfDuplicates(std::ostream* pOut) const {
  // A null stream turns the warning off.
  if (pOut == nullptr || m_nDuplicates == 0) return;
  *pOut << "ocohost: warning: " << m_nDuplicates
        << (m_nDuplicates == 1 ? " row repeats" : " rows repeat")
        << " a row of the same moment field for field (the first at " << m_strFirstDuplicate
        << "); played as the file has them, each a tick\n";
}

bool TickReader::Moment(const Row& row, const std::string_view* fields, bool bEpoch, Tick* pTick) {
  Tick& tick = *pTick;
  // ParseEpoch already gives the session's clock, so there is no offset to apply.
  if (bEpoch) {
    if (!ParseEpoch(fields[DATETIME], &tick.nDate, &tick.nTime, &tick.nMilli)) {
      return Fail(row.nLine, "datetime",
                  Quoted(fields[DATETIME]) +
                      " is no moment: as a number, seconds or milliseconds since 1970 (UTC) "
                      "from 1971 to 2999");
    }
    return true;
  }
  // Rows of one day write their date alike: it is read once.
  const std::string_view date = fields[DATE];
  // The cache starts with length 0, which an empty date would match; TakeRow has refused that as
  // missing before this point.
  if (date.size() == m_nCachedDateText && memcmp(date.data(), m_cachedDateText, date.size()) == 0) {
    tick.nDate = m_nCachedDateValue;
  } else if (ParseDate(date, &tick.nDate)) {
    m_nCachedDateText = date.size();
    // Fits the buffer of 10 bytes because ParseDate accepts no longer text.
    memcpy(m_cachedDateText, date.data(), date.size());
    // Stores the date as written, before any offset moves it: the same text with another time or
    // offset may fall on another session day.
    m_nCachedDateValue = tick.nDate;
  } else {
    return Fail(row.nLine, "date",
                Quoted(fields[DATE]) + " is no date YYYY-MM-DD" + kDateFormatHint);
  }
  std::string_view time = fields[TIME];
  bool bOffset = false;
  int nOffset = 0;
  // A time that reads as it is has no offset: ParseTime takes no sign and no Z.
  if (ParseTime(time, &tick.nTime, &tick.nMilli)) return true;
  // SplitOffset shortens time when it finds an offset, and the second ParseTime reads what is
  // left. The message quotes fields[TIME], which still has the full text.
  if (!SplitOffset(&time, &bOffset, &nOffset) || !ParseTime(time, &tick.nTime, &tick.nMilli)) {
    return Fail(row.nLine, "time",
                Quoted(fields[TIME]) + " is no time HH:MM:SS (fractions as HH:MM:SS.fff)" +
                    kDateFormatHint);
  }
  // May change the date as well as the time: 2024-01-02 20:00:00-05:00 becomes 2024-01-03
  // 09:00:00. A time without an offset is taken to be on the session's clock already.
  if (bOffset && !ToSessionTime(nOffset, &tick.nDate, &tick.nTime)) {
    return Fail(row.nLine, "date", "outside the clock's range");
  }
  return true;
}

bool TickReader::Stamp(const Row& row, const std::string_view* fields, Tick* pTick) {
  // A row at the same moment as the one before passes; an earlier one is refused, also when the
  // previous row came from another file.
  if (GoesBack(*pTick)) {
    // The file is named when the earlier row is in a different one; otherwise its line number is
    // enough.
    const std::string strWhere = m_strPrevFile == *m_strFile
                                     ? "line " + std::to_string(m_prev.nLine)
                                     : m_strPrevFile + ":" + std::to_string(m_prev.nLine);
    // An epoch row has no date text, so its number is shown as written.
    return Fail(
        row.nLine, "time",
        (fields[DATE].empty() ? std::string(fields[DATETIME])
                              : std::string(fields[DATE]) + " " + std::string(fields[TIME])) +
            " is before the previous row's " + ClockText(m_prev.nTime, m_prev.nMilli) + " (" +
            strWhere + "): times never go back; sort the rows by time (pandas: sort_values)");
  }
  // Comes after the order check, so a row that goes back is reported as such rather than as out of
  // range.
  if (!SetSecond(pTick)) return Fail(row.nLine, "date", "outside the clock's range");
  return true;
}

}  // namespace ocohost
