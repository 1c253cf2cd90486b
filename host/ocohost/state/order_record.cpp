// The order and execution records: one list of fields, a writer and a reader of each kind.
#include "host/ocohost/state/order_record.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

namespace ocohost {

namespace {

// Appends each field to the payload, a tab before all but the first.
class FieldWriter {
 public:
  // Writes the fields as they are, with no escape for tabs: only Escaped may be given text that
  // can contain one.
  bool Count(size_t n) { return Put(std::to_string(n)); }
  bool Text(const std::string& str) { return Put(str); }
  bool Moment(__time64_t t) { return Put(std::to_string(static_cast<long long>(t))); }
  bool Byte(char c) { return Put(std::string(1, c)); }
  bool Int(int n) { return Put(std::to_string(n)); }
  // Keeps four decimals, so 1.23456 is written as 1.2346 and reads back as that.
  bool Price(double f) {
    char sz[512];  // the widest double with four decimals fits
    snprintf(sz, sizeof sz, "%.4f", f);
    return Put(sz);
  }
  // A raw tab would end the field for the reader. The three bytes tab, b, backslash become the
  // five bytes \tb\\, and FieldReader::Escaped turns them back.
  bool Escaped(const std::string& str) {
    std::string strOut;
    for (const char c : str) {
      if (c == '\\' || c == '\t') strOut += '\\';
      strOut += c == '\t' ? 't' : c;
    }
    return Put(strOut);
  }

  // Moves the text out, so it is called once, after the last field.
  std::string Payload() { return std::move(m_str); }

 private:
  // The result is true for every field, so the && chains shared with the reader never stop early
  // while writing.
  bool Put(const std::string& str) {
    if (m_bAny) m_str += '\t';
    m_str += str;
    m_bAny = true;
    return true;
  }

  std::string m_str;
  bool m_bAny = false;
};

// Takes the fields from the payload one by one; false as soon as one is not what the writer
// writes, and at the end unless every byte was taken.
class FieldReader {
 public:
  // Keeps a reference, so the payload must outlive the reader.
  explicit FieldReader(const std::string& str) : m_str(str) {}

  bool Count(size_t& n) {
    unsigned long long nValue = 0;
    // strtoull would skip leading spaces and accept a sign, turning "-2" into a huge count; asking
    // for a digit first refuses both.
    if (!Next() || !IsDigit(m_nAt)) return false;
    errno = 0;
    if (!Whole(strtoull(At(), &m_pEnd, 10), &nValue)) return false;
    n = static_cast<size_t>(nValue);
    // Where size_t has 32 bits, 4294967296 would become 0; comparing after the cast refuses it.
    return static_cast<unsigned long long>(n) == nValue;
  }
  bool Text(std::string& str) {
    if (!Next() || m_nEnd == m_nAt) return false;
    str = m_str.substr(m_nAt, m_nEnd - m_nAt);
    return true;
  }
  bool Moment(__time64_t& t) {
    long long nValue = 0;
    if (!Signed(&nValue)) return false;
    t = static_cast<__time64_t>(nValue);
    return true;
  }
  bool Byte(char& c) {
    if (!Next() || m_nEnd != m_nAt + 1) return false;
    c = m_str[m_nAt];
    return true;
  }
  bool Int(int& n) {
    long long nValue = 0;
    // Parsed in 64 bits and then checked, so 2147483648 is refused where int has 32 bits instead
    // of wrapping to a negative number.
    if (!Signed(&nValue) || nValue < INT_MIN || nValue > INT_MAX) return false;
    n = static_cast<int>(nValue);
    return true;
  }
  bool Price(double& f) {
    // strtod skips leading white space, which the writer never puts before a price, so it is
    // refused here. The comparison below then refuses anything left after the number.
    if (!Next() || m_nEnd == m_nAt || isspace(static_cast<unsigned char>(m_str[m_nAt])) != 0) {
      return false;
    }
    f = strtod(At(), &m_pEnd);
    return m_pEnd == m_str.c_str() + m_nEnd;
  }

  // Empty allowed; false for a backslash that escapes nothing we write.
  bool Escaped(std::string& str) {
    if (!Next()) return false;
    str.clear();
    for (size_t i = m_nAt; i < m_nEnd; ++i) {
      if (m_str[i] != '\\') {
        str += m_str[i];
        continue;
      }
      // The end is tested before the byte is read, so a backslash closing one field cannot pair
      // with a byte beyond it.
      if (++i == m_nEnd || (m_str[i] != '\\' && m_str[i] != 't')) return false;
      str += m_str[i] == 't' ? '\t' : '\\';
    }
    return true;
  }

  // Refuses surplus fields, even an empty one: after a trailing tab the last field taken ends one
  // byte short of the payload's end.
  bool Done() const { return m_bAny && m_nEnd == m_str.size(); }

 private:
  // The next field: [m_nAt, m_nEnd).
  bool Next() {
    // The first field starts at 0, later ones just past the previous tab. For "a" and a tab, the
    // first field is [0, 1), the second is the empty [2, 2), and a third call fails.
    if (m_bAny) {
      if (m_nEnd == m_str.size()) return false;
      m_nAt = m_nEnd + 1;
    }
    m_bAny = true;
    const size_t nTab = m_str.find('\t', m_nAt);
    m_nEnd = nTab == std::string::npos ? m_str.size() : nTab;
    return true;
  }
  const char* At() const { return m_str.c_str() + m_nAt; }
  bool IsDigit(size_t n) const { return n < m_nEnd && m_str[n] >= '0' && m_str[n] <= '9'; }
  // A decimal integer, '-' allowed, filling the field.
  bool Signed(long long* pn) {
    // A digit must follow directly, after the '-' if there is one, so "+5" and "- 5" are refused.
    // On an empty last field the index equals the size, where a const string yields a null byte.
    if (!Next() || !IsDigit(m_str[m_nAt] == '-' ? m_nAt + 1 : m_nAt)) return false;
    errno = 0;
    return Whole(strtoll(At(), &m_pEnd, 10), pn);
  }
  template <typename T>
  bool Whole(T nValue, T* pn) {
    // strtoll and strtoull set errno only on failure, hence the callers clear it first. The end
    // pointer must reach the field's end, so "12x" is refused.
    if (errno == ERANGE || m_pEnd != m_str.c_str() + m_nEnd) return false;
    *pn = nValue;
    return true;
  }

  const std::string& m_str;
  size_t m_nAt = 0;
  size_t m_nEnd = 0;
  bool m_bAny = false;
  char* m_pEnd = nullptr;
};

// The order's fields in their order, for the writer (Entry const) and the reader alike.
template <typename Fields, typename Entry>
bool OrderFields(Fields& fields, Entry& entry) {
  // This order is the order on disk: moving, adding or dropping a field changes what is written
  // and also which existing files can be read.
  return fields.Count(entry.nCondition) && fields.Text(entry.strID) && fields.Moment(entry.tSend) &&
         fields.Byte(entry.cSide) && fields.Int(entry.nLots) && fields.Price(entry.fPrice) &&
         fields.Moment(entry.tAt);
}

// What layout 4 added after them.
template <typename Fields, typename Entry>
bool RebuildFields(Fields& fields, Entry& entry) {
  return fields.Escaped(entry.strSymbol) && fields.Int(entry.nPriceType) &&
         fields.Int(entry.nTimeInForce) && fields.Escaped(entry.strBatch);
}

template <typename Fields, typename Record>
bool ExecutionFields(Fields& fields, Record& execution) {
  return OrderFields(fields, execution.order) && RebuildFields(fields, execution.order) &&
         fields.Moment(execution.tExecuted);
}

// The execution of layout 3, used for reading only: eight fields, where the present layout has
// twelve.
template <typename Fields, typename Record>
bool OldExecutionFields(Fields& fields, Record& execution) {
  return OrderFields(fields, execution.order) && fields.Moment(execution.tExecuted);
}

// Needed after a failed attempt at the present layout, which may have filled some of these. With
// an old execution, its moment has already gone into strSymbol before the missing price type stops
// the reader.
void ClearRebuild(JournalEntry* pEntry) {
  pEntry->strSymbol.clear();
  pEntry->nPriceType = 0;
  pEntry->nTimeInForce = 0;
  pEntry->strBatch.clear();
}

}  // namespace

bool JournalEntry::Place(std::string* pGuid, long long* pnPlace) const {
  // The last '#' divides, so "a#b#3" gives "a#b" and place 3. Nothing before it means no GUID.
  const size_t nHash = strID.rfind('#');
  if (nHash == std::string::npos || nHash == 0) return false;
  char* pEnd = nullptr;
  const long long nPlace = strtoll(strID.c_str() + nHash + 1, &pEnd, 10);
  // "g#" parses as 0 and "g#3x" stops at the x; both are refused before either output is set.
  if (*pEnd != 0 || nPlace <= 0) return false;
  *pnPlace = nPlace;
  *pGuid = strID.substr(0, nHash);
  return true;
}

bool JournalEntry::SameOrder(const JournalEntry& other) const {
  // An empty symbol marks a record without the rebuilding fields, which then cannot contradict.
  // The relation is therefore not transitive: one old record can match two newer ones that differ
  // in symbol.
  const bool bBothRebuilt = !strSymbol.empty() && !other.strSymbol.empty();
  return strID == other.strID && nCondition == other.nCondition && tSend == other.tSend &&
         cSide == other.cSide && nLots == other.nLots && fPrice == other.fPrice &&
         (!bBothRebuilt || (strSymbol == other.strSymbol && nPriceType == other.nPriceType &&
                            nTimeInForce == other.nTimeInForce));
}

std::string EncodeOrder(const JournalEntry& entry) {
  FieldWriter writer;
  OrderFields(writer, entry);
  RebuildFields(writer, entry);
  return writer.Payload();
}

bool DecodeOrder(const std::string& strPayload, JournalEntry* pEntry) {
  FieldReader reader(strPayload);
  if (OrderFields(reader, *pEntry) && RebuildFields(reader, *pEntry) && reader.Done()) return true;
  // A fresh reader starts again at the first field, since the failed attempt has moved on. The
  // layouts cannot be confused: an order has eleven fields now and had seven before.
  FieldReader old(strPayload);
  ClearRebuild(pEntry);
  return OrderFields(old, *pEntry) && old.Done();
}

std::string EncodeExecution(const Execution& execution) {
  FieldWriter writer;
  ExecutionFields(writer, execution);
  return writer.Payload();
}

bool DecodeExecution(const std::string& strPayload, Execution* pExecution) {
  FieldReader reader(strPayload);
  // The present layout is tried first, then the old one from the start, as in DecodeOrder.
  if (ExecutionFields(reader, *pExecution) && reader.Done()) return true;
  FieldReader old(strPayload);
  ClearRebuild(&pExecution->order);
  return OldExecutionFields(old, *pExecution) && old.Done();
}

}  // namespace ocohost
