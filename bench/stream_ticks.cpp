// Writes a long tick file to standard output in constant memory, for replays too long to keep on
// disk or in a list: a header and ROWS rows "date,time,symbol,price" of one symbol, seeded, so that
// the same arguments give the same bytes.
//
//   stream_ticks --rows N --symbol ID --decimals D --windows HH:MM-HH:MM[,...] --start PRICE
//                --cross PRICE --step PRICE [--gap SECONDS] [--per-second M] [--seed S]
//                [--date YYYY-MM-DD]
//
// Weekdays only from --date (2024-01-02), inside the trading windows (each [from, to)), times
// never going back: moments --gap seconds apart on average (at least one, drawn as the bundled
// walk draws them; 1, the default, is every second), each with one to --per-second rows (4). The
// price walks on multiples of --step from --start, drawn upwards until it reaches --cross (the
// session's Price 1, so that the condition fires early), and from then on stays between --cross
// and 16 steps above it (twice --per-second if more). The rows of one moment move one way, so that
// none repeats another.
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kBandSteps = 16;  // the walk's least room above the crossing
constexpr unsigned kMostPerSecond = 32;
constexpr size_t kMostPrices = 1u << 20;  // a start this many steps below the band is refused

struct Options {
  unsigned long long nRows;
  std::string strSymbol;
  int nDecimals;
  std::vector<std::pair<int, int>> windows;  // [from, to) seconds of the day, in order
  long long nStart, nCross, nStep;           // in units of the last decimal
  double dGap;                               // mean seconds from one moment to the next
  unsigned nPerSecond;                       // most rows of one moment
  unsigned long long nSeed;
  long long nDay;  // days since 1970-01-01
};

[[noreturn]] void Fail(const std::string& str) {
  fprintf(stderr, "stream_ticks: %s\n", str.c_str());
  exit(2);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long* pY, unsigned* pM, unsigned* pD) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *pD = doy - (153 * mp + 2) / 5 + 1;
  *pM = mp < 10 ? mp + 3 : mp - 9;
  *pY = static_cast<long long>(yoe) + era * 400 + (*pM <= 2);
}

bool IsWeekday(long long nDay) { return (nDay % 7 + 7 + 3) % 7 < 5; }  // 1970-01-01 a Thursday

// "101.5" with 2 decimals -> 10150; false for anything but digits and at most D decimals, or
// for more than 15 digits in all (so that the walk's sums stay far from overflow).
bool ParsePrice(const char* p, int nDecimals, long long* pRaw) {
  long long n = 0;
  int nFraction = -1;
  int nDigits = 0;
  for (; *p != '\0'; ++p) {
    if (*p == '.' && nFraction < 0) {
      nFraction = 0;
      continue;
    }
    if (*p < '0' || *p > '9' || nFraction >= nDecimals) return false;
    n = n * 10 + (*p - '0');
    ++nDigits;
    if (nFraction >= 0) ++nFraction;
  }
  for (int i = nFraction < 0 ? 0 : nFraction; i < nDecimals; ++i, ++nDigits) n *= 10;
  *pRaw = n;
  return nDigits > 0 && nDigits <= 15;
}

// A whole number from nLeast to nMost, or Fail(pWhat).
unsigned long long Whole(const char* p, unsigned long long nLeast, unsigned long long nMost,
                         const char* pWhat) {
  char* pEnd = nullptr;
  errno = 0;
  const unsigned long long n = *p >= '0' && *p <= '9' ? strtoull(p, &pEnd, 10) : 0;
  if (pEnd == nullptr || *pEnd != '\0' || errno != 0 || n < nLeast || n > nMost) Fail(pWhat);
  return n;
}

// "09:00-13:30,15:00-16:00" -> [from, to) seconds, in order and apart.
std::vector<std::pair<int, int>> ParseWindows(const char* p) {
  std::vector<std::pair<int, int>> windows;
  for (;;) {
    unsigned h1, m1, h2, m2;
    int nRead = 0;
    if (sscanf(p, "%2u:%2u-%2u:%2u%n", &h1, &m1, &h2, &m2, &nRead) != 4 || h1 > 24 || h2 > 24 ||
        m1 > 59 || m2 > 59)
      Fail(std::string("--windows: write HH:MM-HH:MM[,...], not ") + p);
    const int nFrom = static_cast<int>(h1 * 3600 + m1 * 60);
    const int nTo = static_cast<int>(h2 * 3600 + m2 * 60);
    if (nFrom >= nTo || nTo > 24 * 3600)
      Fail("--windows: a window ends after it starts, within its day");
    windows.emplace_back(nFrom, nTo);
    p += nRead;
    if (*p == '\0') break;
    if (*p++ != ',') Fail("--windows: windows are separated by commas");
  }
  std::sort(windows.begin(), windows.end());
  for (size_t i = 1; i < windows.size(); ++i)
    if (windows[i].first < windows[i - 1].second) Fail("--windows: windows overlap");
  return windows;
}

long long DateArgument(const char* p) {
  unsigned y, m, d;
  int nRead = 0;
  if (sscanf(p, "%4u-%2u-%2u%n", &y, &m, &d, &nRead) != 3 || p[nRead] != '\0' || m < 1 || m > 12 ||
      d < 1 || d > 31 || y < 1970)
    Fail(std::string("--date: write YYYY-MM-DD, not ") + p);
  const long long nDay = DaysFromCivil(y, m, d);
  long long yBack;
  unsigned mBack, dBack;
  CivilFromDays(nDay, &yBack, &mBack, &dBack);
  if (dBack != d) Fail(std::string("--date: no such day ") + p);
  return nDay;
}

// Each option's text as given, once every option is known to be one and the required are there.
std::map<std::string, const char*> GivenOptions(int argc, char** argv) {
  static const char* const kRequired[] = {"--rows",  "--symbol", "--decimals", "--windows",
                                          "--start", "--cross",  "--step"};
  static const char* const kOptional[] = {"--gap", "--per-second", "--seed", "--date"};
  std::map<std::string, const char*> given;
  for (int i = 1; i < argc; i += 2) {
    const std::string strName = argv[i];
    const auto Is = [&](const char* pName) { return strName == pName; };
    if (std::none_of(std::begin(kRequired), std::end(kRequired), Is) &&
        std::none_of(std::begin(kOptional), std::end(kOptional), Is))
      Fail("unknown option " + strName);
    if (i + 1 >= argc) Fail(strName + " takes a value");
    given[strName] = argv[i + 1];
  }
  for (const char* pName : kRequired)
    if (given.count(pName) == 0)
      Fail("give --rows, --symbol, --decimals, --windows, --start, --cross and --step");
  return given;
}

std::string SymbolArgument(const std::string& str) {
  if (str.empty() || str.size() > 64 || str.find_first_of(",\"\r\n") != std::string::npos)
    Fail("--symbol: 1 to 64 characters, no comma, quote or line end");
  return str;
}

long long PriceArgument(const std::string& strName, const char* p, int nDecimals) {
  long long nRaw = 0;
  if (!ParsePrice(p, nDecimals, &nRaw))
    Fail(strName + ": a price of at most " + std::to_string(nDecimals) + " decimals");
  return nRaw;
}

double GapArgument(const char* p) {
  char* pEnd = nullptr;
  const double d = strtod(p, &pEnd);
  if (*pEnd != '\0' || !(d >= 1 && d <= 3600)) Fail("--gap: 1 to 3600 seconds");
  return d;
}

Options ParseOptions(int argc, char** argv) {
  const std::map<std::string, const char*> given = GivenOptions(argc, argv);
  const auto Value = [&](const char* pName, const char* pDefault) {
    const auto it = given.find(pName);
    return it == given.end() ? pDefault : it->second;
  };
  Options o;
  o.nRows = Whole(given.at("--rows"), 0, ~0ull, "--rows: a whole number");
  o.strSymbol = SymbolArgument(given.at("--symbol"));
  o.nDecimals = static_cast<int>(Whole(given.at("--decimals"), 0, 9, "--decimals: 0 to 9"));
  o.windows = ParseWindows(given.at("--windows"));
  o.nStart = PriceArgument("--start", given.at("--start"), o.nDecimals);
  o.nCross = PriceArgument("--cross", given.at("--cross"), o.nDecimals);
  o.nStep = PriceArgument("--step", given.at("--step"), o.nDecimals);
  o.dGap = GapArgument(Value("--gap", "1"));
  o.nPerSecond = static_cast<unsigned>(
      Whole(Value("--per-second", "4"), 1, kMostPerSecond, "--per-second: 1 to 32"));
  o.nSeed = Whole(Value("--seed", "1"), 0, ~0ull, "--seed: a whole number");
  o.nDay = DateArgument(Value("--date", "2024-01-02"));
  if (o.nStep <= 0 || o.nStart <= 0 || o.nStart >= o.nCross)
    Fail("--step above 0, and 0 < --start < --cross");
  if (o.nCross + 2 * static_cast<long long>(kMostPerSecond) * o.nStep > 1000000000000000LL)
    Fail("the walk's prices would pass 15 digits");
  if (static_cast<unsigned long long>((o.nCross - o.nStart) / o.nStep) >= kMostPrices)
    Fail("--start lies too many steps below --cross");
  return o;
}

// The price texts of the walk's steps, fixed width apart so that a row copies one at once.
struct PriceTexts {
  static constexpr size_t kWidth = 24;
  std::vector<char> texts;
  std::vector<unsigned char> lengths;

  PriceTexts(long long nFirst, long long nStep, size_t nCount, int nDecimals)
      : texts(nCount * kWidth), lengths(nCount) {
    long long nScale = 1;
    for (int i = 0; i < nDecimals; ++i) nScale *= 10;
    for (size_t i = 0; i < nCount; ++i) {
      const long long nRaw = nFirst + static_cast<long long>(i) * nStep;
      const int n = nDecimals == 0 ? snprintf(&texts[i * kWidth], kWidth, "%lld", nRaw)
                                   : snprintf(&texts[i * kWidth], kWidth, "%lld.%0*lld",
                                              nRaw / nScale, nDecimals, nRaw % nScale);
      lengths[i] = static_cast<unsigned char>(n);
    }
  }
};

// splitmix64: fast, and enough for a walk.
struct Random {
  uint64_t n;
  uint64_t Next() {
    uint64_t z = (n += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

// Standard output through one fixed buffer.
class Output {
 public:
  static constexpr size_t kSize = 1 << 20;
  static constexpr size_t kMostRow = 128;  // date, time, a symbol of 64, a price of 24

  char* Room() {
    if (kSize - m_nUsed < kMostRow) Flush();
    return m_buffer + m_nUsed;
  }
  void Used(size_t n) { m_nUsed += n; }
  void Flush() {
    if (m_nUsed > 0 && fwrite(m_buffer, 1, m_nUsed, stdout) != m_nUsed) {
      perror("stream_ticks: standard output");
      exit(1);
    }
    m_nUsed = 0;
  }

 private:
  char m_buffer[kSize];
  size_t m_nUsed = 0;
};

void TwoDigits(char* p, unsigned n) {
  p[0] = static_cast<char>('0' + n / 10);
  p[1] = static_cast<char>('0' + n % 10);
}

// "YYYY-MM-DD," of a day into p.
void DateText(char* p, long long nDay) {
  long long y;
  unsigned m, d;
  CivilFromDays(nDay, &y, &m, &d);
  if (y > 9999) Fail("the rows run past the year 9999");
  TwoDigits(p, static_cast<unsigned>(y / 100));
  TwoDigits(p + 2, static_cast<unsigned>(y % 100));
  p[4] = '-';
  TwoDigits(p + 5, m);
  p[7] = '-';
  TwoDigits(p + 8, d);
  p[10] = ',';
}

// The gaps between moments, max(1, round(exponential of mean dGap)) at evenly spaced quantiles:
// one draw picks one, with no logarithm per moment.
struct Gaps {
  static constexpr size_t kCount = 1024;
  int gaps[kCount];
  explicit Gaps(double dGap) {
    for (size_t i = 0; i < kCount; ++i) {
      const double dU = (static_cast<double>(i) + 0.5) / kCount;
      gaps[i] = static_cast<int>(fmax(1.0, nearbyint(-dGap * log(dU))));
    }
  }
};

// Where the rows are in time: a weekday, a window of it and a second, with "date,time,symbol,"
// written for that moment.
class Clock {
 public:
  Clock(const Options& o) : m_windows(o.windows), m_nDay(o.nDay) {
    m_strPrefix = "YYYY-MM-DD,HH:MM:SS," + o.strSymbol + ",";
    while (!IsWeekday(m_nDay)) ++m_nDay;
    DateText(m_strPrefix.data(), m_nDay);
    m_nSecond = m_windows[0].first;
    TimeText();
  }
  const std::string& Prefix() const { return m_strPrefix; }

  // Moves on by nGap seconds; past a window's end, to the start of the next window or weekday.
  void Advance(int nGap) {
    m_nSecond += nGap;
    if (m_nSecond >= m_windows[m_nWindow].second) {
      if (++m_nWindow == m_windows.size()) {
        m_nWindow = 0;
        do ++m_nDay;
        while (!IsWeekday(m_nDay));
        DateText(m_strPrefix.data(), m_nDay);
      }
      m_nSecond = m_windows[m_nWindow].first;
    }
    TimeText();
  }

 private:
  void TimeText() {
    char* p = m_strPrefix.data() + 11;
    TwoDigits(p, static_cast<unsigned>(m_nSecond / 3600));
    p[2] = ':';
    TwoDigits(p + 3, static_cast<unsigned>(m_nSecond / 60 % 60));
    p[5] = ':';
    TwoDigits(p + 6, static_cast<unsigned>(m_nSecond % 60));
  }

  const std::vector<std::pair<int, int>>& m_windows;
  std::string m_strPrefix;
  long long m_nDay;
  size_t m_nWindow = 0;
  int m_nSecond = 0;
};

void Stream(const Options& o, Output* pOut) {
  const size_t nBottom = 0;  // the step of --start
  const size_t nCrossed = static_cast<size_t>((o.nCross - o.nStart + o.nStep - 1) / o.nStep);
  // From any step of a band at least twice a moment's rows wide, the moment's rows fit one way.
  const size_t nTop = nCrossed + std::max<size_t>(kBandSteps, 2 * o.nPerSecond);
  const PriceTexts prices(o.nStart, o.nStep, nTop + 1, o.nDecimals);
  const Gaps gaps(o.dGap);
  Random random{o.nSeed};
  Clock clock(o);

  const char kHeader[] = "date,time,symbol,price\n";
  memcpy(pOut->Room(), kHeader, sizeof kHeader - 1);
  pOut->Used(sizeof kHeader - 1);

  size_t nAt = nBottom;
  for (unsigned long long nLeft = o.nRows; nLeft > 0;) {
    const uint64_t nDraw = random.Next();
    const size_t nCount = 1 + static_cast<size_t>(nDraw % o.nPerSecond);
    // Upwards three times in four until the crossing, then either way; back off a bound.
    const size_t nLow = nAt >= nCrossed ? nCrossed : nBottom;
    bool bUp = (nDraw >> 32) % 4 < (nAt >= nCrossed ? 2u : 3u);
    if (bUp && nAt + nCount > nTop) bUp = false;
    if (!bUp && nAt < nLow + nCount) bUp = true;
    const std::string& strPrefix = clock.Prefix();
    for (size_t i = 0; i < nCount && nLeft > 0; ++i, --nLeft) {
      nAt = bUp ? nAt + 1 : nAt - 1;
      char* p = pOut->Room();
      memcpy(p, strPrefix.data(), strPrefix.size());
      memcpy(p + strPrefix.size(), &prices.texts[nAt * PriceTexts::kWidth], PriceTexts::kWidth);
      const size_t nRow = strPrefix.size() + prices.lengths[nAt];
      p[nRow] = '\n';
      pOut->Used(nRow + 1);
    }
    clock.Advance(gaps.gaps[(nDraw >> 40) % Gaps::kCount]);
  }
  pOut->Flush();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
#ifdef F_SETPIPE_SZ
  // A pipe that holds one whole buffer: the reader wakes a sixteenth as often as with 64 KiB.
  // Not a pipe, or above the system's limit: it stays as it is.
  fcntl(1, F_SETPIPE_SZ, static_cast<int>(Output::kSize));
#endif
  static Output out;  // a MiB: not on the stack
  Stream(options, &out);
  if (fflush(stdout) != 0) {
    perror("stream_ticks: standard output");
    return 1;
  }
  return 0;
}
