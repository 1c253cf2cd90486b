// The columns of a tick file: one table names each, whether a row needs it, the column its read
// takes, and how its field goes into a tick. The general reader (TickReader::TakeRow) parses
// every field by it; the rows read in one go (tick_fast.cpp) first try its read in place, then
// the same parse. A new column is a row of kColumns and a parse of its own in tick_columns.cpp.
#ifndef HOST_OCOHOST_INPUTS_TICK_COLUMNS_H_
#define HOST_OCOHOST_INPUTS_TICK_COLUMNS_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// The columns, in the order of kColumns.
enum Column { DATE, TIME, DATETIME, SYMBOL, PRICE, SETTLEMENT, OTHER };

// The usual fix of a moment written in a form not read here, for the end of a message.
extern const char kDateFormatHint[];

// Returns the field's text in quotes, as messages show it.
std::string Quoted(std::string_view s);

// Whether c is a blank of a file of the separator: a tab is the separator's own in a file of tabs.
// Most bytes are past the blanks: one comparison tells them.
inline bool IsBlankFor(char c, char cSeparator) {
  return static_cast<unsigned char>(c) <= ' ' &&
         (c == ' ' || c == '\r' || (c == '\t' && cSeparator != '\t'));
}

// The fields of the columns read into ticks against a session, with what the rows before them
// leave for the next (the last date, the last symbol).
class TickColumns {
 public:
  // One column of kColumns.
  struct Rule {
    const char* names[3];  // in lower case, the first as messages name the field
    bool bNeeded;          // an empty field is "missing"; else it leaves the tick's default
    Column after;          // the column whose value its read takes, which comes before it
    // Reads a field, trimmed and not empty, into the tick; false with Refusal() filled.
    bool (TickColumns::*parse)(std::string_view field, Tick* pTick);
    // The same read where the field lies in a piece that ends at pEnd, for the rows read in
    // one go: where its value ends, or null to leave the field to parse. Null: always parsed.
    const char* (TickColumns::*at)(const char* p, const char* pEnd, Tick* pTick);
  };
  static const Rule kColumns[OTHER];
  // A file without a header: its columns, of which the last may be left off.
  static constexpr Column kUsualOrder[] = {DATE, TIME, SYMBOL, PRICE, SETTLEMENT};
  static constexpr size_t kUsualFewest = 4;

  // Returns the column that a header's name gives, in any letter case; OTHER when none.
  static Column Named(std::string strName);
  // Returns whether each column comes after the one its read takes, as the readers need.
  static constexpr bool ComeAfterWhatTheyTake();

  explicit TickColumns(const Session& session);

  // Reads the fields of a file of this separator from now on.
  void SetSeparator(char cSeparator);

  // The field and the message of the last read refused.
  const char* RefusedField() const { return m_pszRefusedField; }
  const std::string& Refusal() const { return m_strRefusal; }

 private:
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

  bool Refuse(const char* pszField, std::string strMessage);

  bool ReadDate(std::string_view field, Tick* pTick);
  bool ReadTime(std::string_view field, Tick* pTick);
  bool ReadEpoch(std::string_view field, Tick* pTick);
  bool ReadSymbol(std::string_view field, Tick* pTick);
  bool ReadPrice(std::string_view field, Tick* pTick);
  bool ReadSettlement(std::string_view field, Tick* pTick);
  const char* DateAt(const char* p, const char* pEnd, Tick* pTick);
  const char* TimeAt(const char* p, const char* pEnd, Tick* pTick);
  const char* SymbolAt(const char* p, const char* pEnd, Tick* pTick);
  const char* PriceAt(const char* p, const char* pEnd, Tick* pTick);
  // The last symbol's ID as words to match, when the file's separator leaves it whole.
  void KnowSymbolWords();

  const Session& m_session;
  std::unordered_map<std::string, int> m_index;
  std::vector<bool> m_negative;  // per symbol: may trade below zero
  char m_cSeparator = ',';
  const char* m_pszRefusedField = "";
  std::string m_strRefusal;
  // The last symbol a row named; its ID as words when splitting and trimming a row leaves it
  // whole (else no words), to be matched against the bytes of the rows to come.
  int m_nLastSymbol = -1;
  Words m_symbolWords;
  // The last date text read, as words, and its value.
  char m_dateText[10] = {};  // ParseDate reads at most 10 bytes
  Words m_dateWords;
  int m_nDate = 0;
};

// clang-format off
inline constexpr TickColumns::Rule TickColumns::kColumns[OTHER] = {
  // names                               needed  after   parse                          in place                   fills
  {{"date"},                             true,   OTHER,  &TickColumns::ReadDate,        &TickColumns::DateAt},     // nDate
  {{"time"},                             true,   DATE,   &TickColumns::ReadTime,        &TickColumns::TimeAt},     // nTime, nMilli; an offset moves nDate
  {{"datetime", "timestamp", "epoch"},   false,  OTHER,  &TickColumns::ReadEpoch,       nullptr},                  // nDate, nTime, nMilli
  {{"symbol"},                           true,   OTHER,  &TickColumns::ReadSymbol,      &TickColumns::SymbolAt},   // nSymbol
  {{"price"},                            true,   SYMBOL, &TickColumns::ReadPrice,       &TickColumns::PriceAt},    // nRaw, to the symbol's decimals
  {{"settlement"},                       false,  OTHER,  &TickColumns::ReadSettlement,  nullptr},                  // cSettlement
};
// clang-format on

constexpr bool TickColumns::ComeAfterWhatTheyTake() {
  for (int c = 0; c < OTHER; ++c) {
    if (kColumns[c].after != OTHER && kColumns[c].after >= c) return false;
  }
  return true;
}
static_assert(TickColumns::ComeAfterWhatTheyTake(), "a column's read takes one read after it");

}  // namespace ocohost

#endif  // HOST_OCOHOST_INPUTS_TICK_COLUMNS_H_
