/*
 * Turns the CSV text of a session's ticks into an array of checked ticks, with prices and times
 * held as integers. LoadTicks reads the file whole and passes its text to ParseTicks, which cuts
 * it into lines and columns without copying, checks each field through a small parser and stops at
 * the first bad row. A tick's symbol index and raw price mean something only with the session it
 * was parsed against, so TickPrice needs that same session.
 */
#include "host/ocohost/ticks.h"

#include <string.h>
#include <time.h>

#include <fstream>
#include <sstream>

namespace ocohost {

namespace {

const char* const kColumns[] = {"date", "time", "symbol", "price", "settlement"};

// A stretch of the text being parsed, neither owned nor null-terminated: it holds only while that
// text lives unchanged, and its length must go with every use.
struct Piece {
  const char* p;
  size_t n;
  std::string Str() const { return std::string(p, n); }
  bool Is(const char* psz) const { return n == strlen(psz) && memcmp(p, psz, n) == 0; }
};

// Dropping '\r' here is what lets lines ending in "\r\n" parse like those ending in '\n'.
Piece Trim(const char* p, const char* pEnd) {
  while (p < pEnd && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  while (pEnd > p && (pEnd[-1] == ' ' || pEnd[-1] == '\t' || pEnd[-1] == '\r')) --pEnd;
  return Piece{p, static_cast<size_t>(pEnd - p)};
}

// n digits at p as a number, or -1.
int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// Digits gives -1 for anything but digits, which the range checks then refuse. 2024-01-02 becomes
// 20240102, so that dates compare as plain integers.
bool ParseDate(const Piece& s, int* pDate) {
  if (s.n != 10 || s.p[4] != '-' || s.p[7] != '-') return false;
  const int y = Digits(s.p, 4), m = Digits(s.p + 5, 2), d = Digits(s.p + 8, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays; February counts 29 days there, and the leap year
  // test below settles the 29th.
  if (y < 1971 || y > 2999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool bLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !bLeap) return false;
  *pDate = y * 10000 + m * 100 + d;
  return true;
}

// 09:00:03 becomes 90003: the leading zero is lost, but order is kept and the parts come back by
// division.
bool ParseTime(const Piece& s, int* pTime) {
  if (s.n != 8 || s.p[2] != ':' || s.p[5] != ':') return false;
  const int h = Digits(s.p, 2), m = Digits(s.p + 3, 2), sec = Digits(s.p + 6, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  *pTime = h * 10000 + m * 100 + sec;
  return true;
}

enum class PriceResult { OK, NOT_A_NUMBER, TOO_PRECISE, TOO_LARGE };

// The decimal text as an integer in units of 10^-nDP, exactly.
PriceResult ParsePrice(const Piece& s, int nDP, int* pRaw) {
  // With nDP 2, "580.5" gives v = 5805 and one decimal, and the last loop scales it to 58050.
  // "580.500" gives 58050 too, while "580.505" is TOO_PRECISE.
  size_t i = 0;
  bool bNegative = false;
  if (i < s.n && (s.p[i] == '-' || s.p[i] == '+')) bNegative = s.p[i++] == '-';
  long long v = 0;
  int nDigits = 0, nDecimals = 0;
  bool bPoint = false;
  for (; i < s.n; ++i) {
    const char c = s.p[i];
    if (c == '.' && !bPoint) {
      bPoint = true;
    } else if (c >= '0' && c <= '9') {
      ++nDigits;
      if (bPoint) {
        if (++nDecimals > nDP) {
          if (c != '0') return PriceResult::TOO_PRECISE;
          continue;  // trailing zeros beyond the symbol's decimals say nothing
        }
      }
      v = v * 10 + (c - '0');
      // Checked after each digit, so v cannot overflow its 64 bits however long the text is. The
      // limit is on the size without the sign, so the result fits an int either way.
      if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
    } else {
      return PriceResult::NOT_A_NUMBER;
    }
  }
  // Catches an empty text, a lone sign and a lone point; ".5" and "5." pass.
  if (nDigits == 0) return PriceResult::NOT_A_NUMBER;
  // nDecimals also counts the skipped zeros and can exceed nDP, in which case no scaling is left
  // to do.
  for (int k = nDecimals < nDP ? nDecimals : nDP; k < nDP; ++k) {
    v *= 10;
    if (v > 0x7FFFFFFFLL) return PriceResult::TOO_LARGE;
  }
  *pRaw = static_cast<int>(bNegative ? -v : v);
  return PriceResult::OK;
}

std::string ClockText(int nTime) {
  char sz[16];
  snprintf(sz, sizeof sz, "%02d:%02d:%02d", nTime / 10000, nTime / 100 % 100, nTime % 100);
  return sz;
}

}  // namespace

bool ParseTicks(const Session& session, const std::string& strText, const std::string& strFile,
                std::vector<Tick>* pTicks, InputError* pError) {
  pTicks->clear();
  // Every refusal of a row goes through here, so a failed parse leaves no ticks behind.
  auto fail = [&](int nLine, const std::string& strField, const std::string& strMessage) {
    *pError = InputError{strFile, nLine, strField, strMessage};
    pTicks->clear();
    return false;
  };
  // The epoch of the last (date, hour) seen: ticks come in order, so one entry serves.
  int nCachedDate = 0, nCachedHour = -1;
  __time64_t tCachedHour = 0;
  int nLine = 0;
  bool bFirstRow = true;
  const char* p = strText.data();
  const char* pEnd = p + strText.size();
  while (p < pEnd) {
    const char* pEol = static_cast<const char*>(memchr(p, '\n', pEnd - p));
    // The last line may lack its newline; p then passes pEnd and the loop ends.
    if (pEol == nullptr) pEol = pEnd;
    ++nLine;
    const Piece line = Trim(p, pEol);
    p = pEol + 1;
    // Skipped lines have already been counted, so line numbers in messages match the file.
    if (line.n == 0 || line.p[0] == '#') continue;
    Piece cols[6];
    int nCols = 0;
    const char* q = line.p;
    const char* qEnd = line.p + line.n;
    while (true) {
      const char* comma = static_cast<const char*>(memchr(q, ',', qEnd - q));
      const char* e = comma == nullptr ? qEnd : comma;
      if (nCols == 5) return fail(nLine, "", "more than five columns");
      cols[nCols++] = Trim(q, e);
      if (comma == nullptr) break;
      q = comma + 1;
    }
    // Only the first line that is neither blank nor a comment can be the header; a later "date" is
    // refused as a bad date.
    if (bFirstRow && cols[0].Is("date")) {
      bFirstRow = false;
      continue;
    }
    bFirstRow = false;
    for (int c = 0; c < 4; ++c) {
      // The count is tested first, because entries of cols past nCols were never set.
      if (c >= nCols || cols[c].n == 0) return fail(nLine, kColumns[c], "missing");
    }
    Tick tick{};
    tick.nLine = nLine;
    if (!ParseDate(cols[0], &tick.nDate)) {
      return fail(nLine, "date", "\"" + cols[0].Str() + "\" is no date YYYY-MM-DD");
    }
    if (!ParseTime(cols[1], &tick.nTime)) {
      return fail(nLine, "time", "\"" + cols[1].Str() + "\" is no time HH:MM:SS");
    }
    int nSymbol = -1;
    for (size_t s = 0; s < session.symbols.size(); ++s) {
      const std::string& strID = session.symbols[s].kit.strID;
      // The match is exact, case included, and the first symbol with this ID wins.
      if (strID.size() == cols[2].n && memcmp(strID.data(), cols[2].p, cols[2].n) == 0) {
        nSymbol = static_cast<int>(s);
        break;
      }
    }
    if (nSymbol < 0) {
      return fail(nLine, "symbol", "unknown symbol \"" + cols[2].Str() + "\": not in the session");
    }
    tick.nSymbol = static_cast<int16_t>(nSymbol);
    const int nDP = session.symbols[nSymbol].kit.nDP;
    switch (ParsePrice(cols[3], nDP, &tick.nRaw)) {
      case PriceResult::OK:
        break;
      case PriceResult::NOT_A_NUMBER:
        return fail(nLine, "price", "\"" + cols[3].Str() + "\" is no number");
      case PriceResult::TOO_PRECISE:
        return fail(nLine, "price",
                    cols[3].Str() + " has more decimals than " + cols[2].Str() + "'s " +
                        std::to_string(nDP));
      case PriceResult::TOO_LARGE:
        return fail(nLine, "price", cols[3].Str() + " is too large for a quote");
    }
    tick.cSettlement = '0';
    // An absent or empty fifth column keeps '0'.
    if (nCols == 5 && cols[4].n > 0) {
      if (cols[4].n != 1 || cols[4].p[0] < '!' || cols[4].p[0] > '~') {
        return fail(nLine, "settlement", "\"" + cols[4].Str() + "\" is not one character");
      }
      tick.cSettlement = cols[4].p[0];
    }
    if (!pTicks->empty()) {
      const Tick& prev = pTicks->back();
      // Equal times pass, and such ticks stay in file order.
      if (tick.nDate < prev.nDate || (tick.nDate == prev.nDate && tick.nTime < prev.nTime)) {
        return fail(nLine, "time",
                    cols[0].Str() + " " + cols[1].Str() + " is before the previous row's " +
                        ClockText(prev.nTime) + " (line " + std::to_string(prev.nLine) +
                        "): times never go back");
      }
    }
    const int nHour = tick.nTime / 10000;
    // The calendar conversion runs only when the date or hour changes; an hour of -1 at the start
    // forces the first one.
    if (tick.nDate != nCachedDate || nHour != nCachedHour) {
      struct tm tm = {};
      tm.tm_year = tick.nDate / 10000 - 1900;
      tm.tm_mon = tick.nDate / 100 % 100 - 1;
      tm.tm_mday = tick.nDate % 100;
      tm.tm_hour = nHour;
      tm.tm_isdst = -1;
      tCachedHour = AfxMakeTime64(&tm);
      if (tCachedHour < 0) return fail(nLine, "date", "outside the clock's range");
      nCachedDate = tick.nDate;
      nCachedHour = nHour;
    }
    // For 13:24:59, nTime is 132459: 24 * 60 + 59 = 1499 seconds are added to the epoch of 13:00.
    tick.t = tCachedHour + (tick.nTime / 100 % 100) * 60 + tick.nTime % 100;
    pTicks->push_back(tick);
  }
  if (pTicks->empty()) return fail(0, "", "no ticks");
  return true;
}

bool LoadTicks(const Session& session, std::vector<Tick>* pTicks, InputError* pError) {
  std::ifstream in(session.strTickFile, std::ios::binary);
  if (!in) {
    *pError = InputError{session.strTickFile, 0, "", "cannot open the tick file"};
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseTicks(session, text.str(), session.strTickFile, pTicks, pError);
}

double TickPrice(const Session& session, const Tick& tick) {
  double f = tick.nRaw;
  // A raw 58050 with two decimals is divided twice, to 5805 and then 580.5.
  for (int i = 0; i < session.symbols[tick.nSymbol].kit.nDP; ++i) f /= 10.0;
  return f;
}

}  // namespace ocohost
