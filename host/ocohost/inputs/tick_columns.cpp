// Each column's field read into the tick, as the table of columns (tick_columns.h) names them:
// parsed from its trimmed text, or read where it lies in the piece when that is sure.
#include "host/ocohost/inputs/tick_columns.h"

#include <string.h>

#include <utility>

#include "host/kit/host_objects.h"
#include "host/ocohost/inputs/tick_fields.h"
#include "sdk/order_codes.h"

namespace ocohost {

const char kDateFormatHint[] = " (pandas: to_csv(date_format=\"%Y-%m-%d %H:%M:%S\"))";

std::string Quoted(std::string_view s) { return "\"" + Echo(s) + "\""; }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// HH:MM:SS from the 8 bytes at p, all at once; false leaves them to the byte-by-byte reading.
bool ClockWord(const char* p, int* pH, int* pM, int* pS) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t w;
  memcpy(&w, p, 8);
  const uint64_t kDigits = 0x0F0F000F0F000F0Full, kHigh = 0xF0F000F0F000F0F0ull;
  // Digits where they belong (a high nibble of 3, a low one of at most 9), colons between.
  if ((w & 0x0000FF0000FF0000ull) != 0x00003A00003A0000ull ||
      (w & kHigh) != 0x3030003030003030ull || (((w & kDigits) + 0x0606000606000606ull) & kHigh)) {
    return false;
  }
  const uint64_t d = w & kDigits;
  *pH = static_cast<int>((d & 0xFF) * 10 + (d >> 8 & 0xFF));
  *pM = static_cast<int>((d >> 24 & 0xFF) * 10 + (d >> 32 & 0xFF));
  *pS = static_cast<int>((d >> 48 & 0xFF) * 10 + (d >> 56));
  return true;
#else
  (void)p, (void)pH, (void)pM, (void)pS;
  return false;
#endif
}

// H:MM:SS or HH:MM:SS at p, one byte at a time, to where it ends; null at anything else. Every
// byte is looked at only when those before it matched, so the piece's closing zero stops it.
const char* ClockBytes(const char* p, int* pH, int* pM, int* pS) {
  if (!IsDigit(p[0])) return nullptr;
  int h = p[0] - '0';
  ++p;
  if (*p != ':') {
    if (!IsDigit(*p) || p[1] != ':') return nullptr;
    h = h * 10 + (*p++ - '0');
  }
  if (!IsDigit(p[1]) || !IsDigit(p[2]) || p[3] != ':' || !IsDigit(p[4]) || !IsDigit(p[5])) {
    return nullptr;
  }
  *pH = h;
  *pM = (p[1] - '0') * 10 + (p[2] - '0');
  *pS = (p[4] - '0') * 10 + (p[5] - '0');
  return p + 6;
}

// ParseTime's H:MM:SS or HH:MM:SS with a fraction of up to nine digits, from p in a piece that
// ends at pPieceEnd, to where it ends; null at anything else.
const char* ClockAt(const char* p, const char* pPieceEnd, int* pTime, uint16_t* pMilli) {
  int h = 0, m = 0, s = 0;
  if (pPieceEnd - p >= 8 && ClockWord(p, &h, &m, &s)) {
    p += 8;
  } else if ((p = ClockBytes(p, &h, &m, &s)) == nullptr) {
    return nullptr;
  }
  if (h > 23 || m > 59 || s > 59) return nullptr;
  int nMilli = 0;
  if (*p == '.') {
    static const int kPlace[] = {100, 10, 1, 0, 0, 0, 0, 0, 0};
    int k = 0;
    for (++p; IsDigit(*p); ++p, ++k) {
      if (k == 9) return nullptr;
      nMilli += (*p - '0') * kPlace[k];
    }
    if (k == 0) return nullptr;
  }
  *pTime = h * 10000 + m * 100 + s;
  *pMilli = static_cast<uint16_t>(nMilli);
  return p;
}

// Digits from p with at most nDP decimals and no sign, as ParsePrice reads them, to where they
// end; null leaves the text to ParsePrice.
const char* PriceDigits(const char* p, int nDP, bool bDecimalComma, int* pRaw) {
  static const uint64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
  const char* q = p;
  uint64_t v = 0;  // wraps only past nine digits, which are left to ParsePrice
  while (IsDigit(*q)) v = v * 10 + (*q++ - '0');
  long nDigits = q - p, nDecimals = 0;
  if (*q == '.' || (*q == ',' && bDecimalComma)) {
    const char* pPoint = ++q;
    while (IsDigit(*q)) v = v * 10 + (*q++ - '0');
    nDecimals = q - pPoint;
    nDigits += nDecimals;
  }
  if (nDigits == 0 || nDigits > 9 || nDecimals > nDP || nDP > 9) return nullptr;
  v *= kPowers[nDP - nDecimals];
  if (v > 0x7FFFFFFF) return nullptr;
  *pRaw = static_cast<int>(v);
  return q;
}

}  // namespace

TickColumns::TickColumns(const Session& session)
    : m_session(session), m_negative(session.symbols.size()) {
  m_index.reserve(session.symbols.size() * 2);
  for (size_t s = 0; s < session.symbols.size(); ++s) {
    m_index.emplace(session.symbols[s].kit.strID, static_cast<int>(s));
  }
  // A spread is quoted as the difference of its legs, which may fall below zero; nothing else
  // trades there.
  auto spread = [&](const hostkit::KitOrderSettings& order) {
    if (!order_code::IsTwoLegged(order.m_eType)) return;
    const int n = session.FindSymbol(hostkit::Bytes(order.m_strProdID));
    if (n >= 0) m_negative[n] = true;
  };
  spread(session.order);
  for (const SessionCondition& condition : session.conditions) spread(condition.order);
}

void TickColumns::SetSeparator(char cSeparator) {
  m_cSeparator = cSeparator;
  KnowSymbolWords();
}

bool TickColumns::Refuse(const char* pszField, std::string strMessage) {
  m_pszRefusedField = pszField;
  m_strRefusal = std::move(strMessage);
  return false;
}

Column TickColumns::Named(std::string strName) {
  for (char& c : strName) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (int c = 0; c < OTHER; ++c) {
    for (const char* pszName : kColumns[c].names) {
      if (pszName != nullptr && strName == pszName) return static_cast<Column>(c);
    }
  }
  return OTHER;
}

bool TickColumns::ReadDate(std::string_view field, Tick* pTick) {
  // Rows of one day write their date alike: it is read once.
  if (field.size() == m_dateWords.n && memcmp(field.data(), m_dateText, field.size()) == 0) {
    pTick->nDate = m_nDate;
    return true;
  }
  if (!ocohost::ParseDate(field, &pTick->nDate)) {
    return Refuse("date", Quoted(field) + " is no date YYYY-MM-DD" + kDateFormatHint);
  }
  memcpy(m_dateText, field.data(), field.size());
  m_dateWords.Set(m_dateText, field.size());
  m_nDate = pTick->nDate;
  return true;
}

bool TickColumns::ReadTime(std::string_view field, Tick* pTick) {
  // A time that reads as it is has no offset: ParseTime takes no sign and no Z.
  if (ocohost::ParseTime(field, &pTick->nTime, &pTick->nMilli)) return true;
  std::string_view time = field;
  bool bOffset = false;
  int nOffset = 0;
  if (!SplitOffset(&time, &bOffset, &nOffset) ||
      !ocohost::ParseTime(time, &pTick->nTime, &pTick->nMilli)) {
    return Refuse("time", Quoted(field) + " is no time HH:MM:SS (fractions as HH:MM:SS.fff)" +
                              kDateFormatHint);
  }
  if (bOffset && !ToSessionTime(nOffset, &pTick->nDate, &pTick->nTime)) {
    return Refuse("date", "outside the clock's range");
  }
  return true;
}

bool TickColumns::ReadEpoch(std::string_view field, Tick* pTick) {
  if (!ocohost::ParseEpoch(field, &pTick->nDate, &pTick->nTime, &pTick->nMilli)) {
    return Refuse("datetime",
                  Quoted(field) +
                      " is no moment: as a number, seconds or milliseconds since 1970 (UTC) "
                      "from 1971 to 2999");
  }
  return true;
}

bool TickColumns::ReadSymbol(std::string_view id, Tick* pTick) {
  if (m_nLastSymbol < 0 || m_session.symbols[m_nLastSymbol].kit.strID != id) {
    const auto it = m_index.find(std::string(id));
    if (it == m_index.end()) {
      return Refuse("symbol", "unknown symbol " + Quoted(id) + ": not in the session");
    }
    m_nLastSymbol = it->second;
    KnowSymbolWords();
  }
  pTick->nSymbol = m_nLastSymbol;
  return true;
}

void TickColumns::KnowSymbolWords() {
  m_symbolWords = Words();
  if (m_nLastSymbol < 0) return;
  // Matched as bytes in the rows to come only when splitting and trimming a row leaves it whole.
  const std::string& strID = m_session.symbols[m_nLastSymbol].kit.strID;
  bool bPlain = !strID.empty() && !IsBlankFor(strID.front(), m_cSeparator) &&
                !IsBlankFor(strID.back(), m_cSeparator);
  for (char c : strID) bPlain = bPlain && c != m_cSeparator && c != '"' && c != '\n' && c != 0;
  if (bPlain) m_symbolWords.Set(strID.data(), strID.size());
}

bool TickColumns::ReadPrice(std::string_view price, Tick* pTick) {
  const std::string& strID = m_session.symbols[pTick->nSymbol].kit.strID;
  const int nDP = m_session.symbols[pTick->nSymbol].kit.nDP;
  switch (ocohost::ParsePrice(price, nDP, m_cSeparator != ',', &pTick->nRaw)) {
    case PriceResult::OK:
      break;
    case PriceResult::NOT_A_NUMBER:
      return Refuse("price", Quoted(price) + " is no number");
    case PriceResult::TOO_PRECISE:
      return Refuse("price", Echo(price) + " has more decimals than " + strID + "'s " +
                                 std::to_string(nDP) + "; round the prices to " +
                                 std::to_string(nDP) + " (pandas: to_csv(float_format=\"%." +
                                 std::to_string(nDP) + "f\"))");
    case PriceResult::TOO_LARGE:
      return Refuse("price", Echo(price) + " is too large for a quote");
  }
  if (pTick->nRaw < 0 && !m_negative[pTick->nSymbol]) {
    return Refuse("price",
                  Echo(price) + " is below zero, where " + strID +
                      " cannot trade: only a spread (ordered as option_spread or two_leg) can");
  }
  return true;
}

bool TickColumns::ReadSettlement(std::string_view field, Tick* pTick) {
  if (field.size() != 1 || field[0] < '!' || field[0] > '~') {
    return Refuse("settlement", Quoted(field) + " is not one character");
  }
  pTick->cSettlement = field[0];
  return true;
}

const char* TickColumns::DateAt(const char* p, const char* pEnd, Tick* pTick) {
  if (!m_dateWords.At(p, pEnd)) return nullptr;
  pTick->nDate = m_nDate;
  return p + m_dateWords.n;
}

const char* TickColumns::TimeAt(const char* p, const char* pEnd, Tick* pTick) {
  return ClockAt(p, pEnd, &pTick->nTime, &pTick->nMilli);
}

const char* TickColumns::SymbolAt(const char* p, const char* pEnd, Tick* pTick) {
  if (!m_symbolWords.At(p, pEnd)) return nullptr;
  pTick->nSymbol = m_nLastSymbol;
  return p + m_symbolWords.n;
}

const char* TickColumns::PriceAt(const char* p, const char* /*pEnd*/, Tick* pTick) {
  return PriceDigits(p, m_session.symbols[pTick->nSymbol].kit.nDP, m_cSeparator != ',',
                     &pTick->nRaw);
}

}  // namespace ocohost
