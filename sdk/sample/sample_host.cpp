// A host of the OCO plug-in in one file: what a workstation does, cut to the bone.
//
//   sample_host [--ticks FILE] [--param STRING] [--confirm yes|no] [--hidden] [--step SECONDS]
//               [--plugin FILE]
//
// It loads the plug-in with LoadLibraryW from its own folder, shows the plug-in's settings panel
// in a window of its own, loads a parameter string into the panel and makes a condition from it,
// then replays a CSV file of ticks (date,time,symbol,price[,settlement code], as the bundled
// sessions' tick files) as quote records, drives sending with CheckSendOrder on a timer, answers
// the plug-in's confirmations and prints what the task does, one line per event in the words of
// the package's ocohost.exe. Its own libhostlib.dll (sample_hostlib.cpp) answers for the symbols.
//
// The plug-in's texts are CP950 bytes and are printed as they are: the users' consoles use code
// page 950. A replay has its own clock: a live host never calls AfxSetClockOverride, and calls
// CheckSendOrder once a second with the time of day.
//
// Natively (Linux) the same file builds against the plug-in's .so: dlopen in place of
// LoadLibraryW, and a plain loop in place of the timer, since the headless stand-in of the
// Windows API has no timers.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "sdk/host_library.h"
#include "sdk/quote_layout.h"
#include "sdk/quote_record.h"
#include "sdk/sdk.h"
#include "src/rule/oco_ids.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

typedef ITradeRule* (*PFN_GetTradeRule)(HWND hOwner, IRuleHost* pHost, void* pReserved,
                                        HWND hParent);
typedef BOOL (*PFN_ReceiveMsg)(MSG* pMsg);

// The sample's own host library answers which symbols the plug-in listens to.
extern "C" int SampleIsSubscribed(const char* pszID);

namespace {

// The one symbol of the sample's host library, as its quotes carry it.
const char kSymbolID[] = "8888.TW";
const char kCode[] = "8888";
const int kExchange = 1;
const int kDecimals = 2;  // its raw prices are hundredths
const double kScale = 100;

std::string Clock(__time64_t t) {
  struct tm tm = {};
  char sz[16] = "??:??:??";
  if (AfxLocalTime64(t, &tm)) AfxFormatTime(sz, sizeof sz, "%H:%M:%S", &tm);
  return sz;
}

std::string Text(const CString& str) { return std::string(str.GetString(), str.GetLength()); }

// One line of the timeline: the moment, the kind of event, what happened.
void Say(const char* pszKind, const std::string& strText) {
  printf("%s  %-8s %s\n", Clock(AfxGetCurrentTime64()).c_str(), pszKind, strText.c_str());
  fflush(stdout);
}

std::string Fixed(double f, int nDecimals) {
  char sz[64];
  snprintf(sz, sizeof sz, "%.*f", nDecimals, f);
  return sz;
}

// The fewest decimals that show the price, at most four: how this host shows prices.
std::string Short(double f) {
  std::string str = Fixed(f, 4);
  while (str.back() == '0') str.pop_back();
  if (str.back() == '.') str.pop_back();
  return str;
}

// ---- The host's objects, which the plug-in calls (sdk/host_services.h). Slots the plug-in never
// calls are there to keep the others in place.

class SampleLog : public IHostLog {
 public:
  void Write(int, CString*) override {}  // the plug-in's diagnostics; a host keeps them in its log
};

class SampleUnits : public IUnitService {
 public:
  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  // Volumes (m_nVol) are units; the plug-in divides them into lots by this. Stocks trade in
  // sheets of 1000 shares, the other products in lots of one.
  int GetUnitSize(int eType, int, CString) override { return IsStock(eType) ? 1000 : 1; }
  void Reserved6() override {}
  void Reserved7() override {}
  CString GetUnitWord(int eType, int, CString, int) override {
    return IsStock(eType) ? "\xB1\x69" /* 張 */ : "\xA4\x66" /* 口 */;
  }

 private:
  static bool IsStock(int eType) {
    return eType == order_code::kStock || eType == order_code::kSecurities4 ||
           eType == order_code::kSecurities5;
  }
};

class SampleService : public IHostService {
 public:
  IUnitService* GetUnitService() override { return &m_units; }
  IHostLog* GetLog() override { return &m_log; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  bool MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                        CString& strKey) override {
    if (strFirst.IsEmpty() || strSecond.IsEmpty()) return false;
    strKey = strFirst + "." + strSecond;
    return true;
  }
  bool SplitKey(const CString& strKey, CString& strFirst, CString& strSecond) override {
    const int p = strKey.ReverseFind('.');
    if (p <= 0 || p == strKey.GetLength() - 1) return false;
    strFirst = strKey.Left(p);
    strSecond = strKey.Mid(p + 1);
    return true;
  }
  // One step on the symbol's tick ladder, which the host library answers.
  double GetNextTickPrice(CString strProdID, CString, int bUp, double fPrice) override {
    auto pSymbol = std::make_shared<CSymbol>();
    if (CDirectory::instance().FindSymbol(pSymbol, Text(strProdID)) != 0) return fPrice;
    auto pLadder = Spread::GetInfo(static_cast<short>(pSymbol->GetSpreadType()));
    if (!pLadder) return fPrice;
    double fScale = 1;
    for (int i = 0; i < pLadder->m_nDecimals; ++i) fScale *= 10;
    const long long nUnits = llround(fPrice * fScale);
    int nTick = pLadder->m_nFixedTick;
    for (const SpreadRow& row : pLadder->m_arrRows) {
      // Going down from a row's lower bound takes the tick of the row below.
      if (nTick == 0 && row.m_nTick != 0 &&
          (bUp ? row.m_nLower <= nUnits && nUnits < row.m_nUpper
               : row.m_nLower < nUnits && nUnits <= row.m_nUpper)) {
        nTick = row.m_nTick;
      }
    }
    return static_cast<double>(bUp ? nUnits + nTick : nUnits - nTick) / fScale;
  }
  void Reserved9() override {}
  // The ordered symbol's last price, as text: a firing prices its orders from it.
  double GetSymbolPrice(const char*, CString* pText) override {
    if (pText != nullptr) *pText = Fixed(m_fLast, kDecimals).c_str();
    return m_fLast;
  }
  double GetSpreadPrice(const char*, const char*, int, int, int, CString* pText) override {
    if (pText != nullptr) pText->Empty();
    return 0;  // this host has no two-legged products
  }
  void Reserved12() override {}
  CString PriceToText(double fPrice) override { return Short(fPrice).c_str(); }
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  // Digits with at most one point, and a sign.
  int IsValidNumber(CString strText) override {
    const char* p = strText.GetString();
    if (*p == '-') ++p;
    int nDigits = 0, nPoints = 0;
    for (; *p != '\0'; ++p) {
      if (*p >= '0' && *p <= '9') {
        ++nDigits;
      } else if (*p != '.' || ++nPoints > 1) {
        return 0;
      }
    }
    return nDigits > 0 ? 1 : 0;
  }
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  // The panel's search button: a workstation opens its symbol picker here.
  void SearchSymbol(CWnd*, CString, CString* pKey, CString* pDisplay) override {
    *pKey = kSymbolID;
    *pDisplay = kCode;
  }
  void Reserved26() override {}
  void Reserved27() override {}
  void Reserved28() override {}
  void Reserved29() override {}
  int PriceEqual(double fA, double fB) override { return fabs(fA - fB) <= 1e-7; }
  int PriceGreaterEqual(double fA, double fB) override { return fA >= fB - 1e-7; }
  int PriceLessEqual(double fA, double fB) override { return fA <= fB + 1e-7; }

  double m_fLast = 0;  // the host's last price of kSymbolID

 private:
  SampleUnits m_units;
  SampleLog m_log;
};

// A workstation hands the orders to its order gateway here; the sample prints them.
class SampleOrderHost : public IOrderHost {
 public:
  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  COLORREF GetColor(int) override { return RGB(240, 240, 240); }  // the panel's background
  void Reserved6() override {}
  void Reserved7() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reserved11() override {}
  void Reserved12() override {}
  void Reserved13() override {}
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  void Reserved21() override {}
  void Reserved22() override {}
  void Reserved23() override {}
  // The orders are the plug-in's and go when this returns: copy what you keep.
  int SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) override {
    const INT_PTR n = pOrders->GetSize();
    std::string str = std::to_string(n) + (n == 1 ? " order" : " orders");
    for (INT_PTR i = 0; i < n; ++i) {
      const CZedodoOrder* p = pOrders->GetAt(i);
      str += (i == 0 ? ": " : ", ") + Clock(p->m_tSendTime) + " " + static_cast<char>(p->m_eBS) +
             " " + std::to_string(p->m_nOrderVol) + (p->m_nOrderVol == 1 ? " lot @ " : " lots @ ") +
             Fixed(p->m_fOrderPrice, kDecimals);
    }
    Say("send", str);
    return 1;
  }
};

class SampleRuleHost : public IRuleHost {
 public:
  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  IHostService* GetHostService() override { return &m_service; }
  IOrderHost* GetOrderHost() override { return &m_orders; }

  SampleService m_service;
  SampleOrderHost m_orders;
};

// The order the user prepared in the order window: buy 5000 shares (5 sheets) of 8888.TW, two
// sheets an order ten seconds apart, limit one tick above the price that fires.
class SampleOrder : public COrderSettings {
 public:
  SampleOrder() {
    m_eType = order_code::kStock;
    m_eTT = 0;
    m_eBS = order_code::kBuy;
    m_eOT = order_code::kCash;
    m_ePT = order_code::kLimit;
    m_eWPT = order_code::kMarketTicks;
    m_nSpread = 1;
    m_eCond = order_code::kROD;
    m_strAccUI = "9801-0012345";
    m_strProdID = kSymbolID;
    m_strProdName = "\xA5\xDC\xBD\x64\xB9\x71\xA4\x6C";
    m_nVol = 5000;
    m_nVolDivide = 2000;
    m_nInterval = 10;
  }
  void Reserved1() override {}
  void Reserved2() override {}
  CString* GetOrderText(CString* pRet) override {
    if (pRet != nullptr) pRet->Empty();
    return pRet;
  }
};

// ---- Ticks and quote records.

struct Tick {
  __time64_t t;
  int nDate;  // yyyymmdd
  int nTime;  // HHMMSS
  int nRaw;   // the price in units of 10^-kDecimals
  char cSettlement;
};

// The ticks of kSymbolID in the file, in order; false when it cannot be read.
bool ReadTicks(const char* pszFile, std::vector<Tick>* pTicks) {
  FILE* f = fopen(pszFile, "r");
  if (f == nullptr) return false;
  char szLine[256];
  while (fgets(szLine, sizeof szLine, f) != nullptr) {
    int y, mo, d, h, mi, s;
    char szSymbol[32], szPrice[32], szRest[8] = "";
    if (sscanf(szLine, "%d-%d-%d,%d:%d:%d,%31[^,],%31[^,\r\n],%7[^,\r\n]", &y, &mo, &d, &h, &mi, &s,
               szSymbol, szPrice, szRest) < 8 ||
        strcmp(szSymbol, kSymbolID) != 0) {
      continue;  // the header, or another symbol
    }
    struct tm tm = {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const __time64_t t = AfxMakeTime64(&tm);
    if (t < 0) continue;  // outside the C runtime's range
    const int nRaw = static_cast<int>(llround(atof(szPrice) * kScale));
    pTicks->push_back(Tick{t, y * 10000 + mo * 100 + d, h * 10000 + mi * 100 + s, nRaw,
                           szRest[0] != '\0' ? szRest[0] : '0'});
  }
  fclose(f);
  return true;
}

// Puts nValue into the field nCode of a part of type nType, if that type carries it.
void Put(std::vector<BYTE>& bytes, size_t nStart, QuotePart ePart, int nType, int nCode,
         int nValue) {
  const QuoteFieldRow* pRow = FindQuoteField(ePart, nType, nCode);
  if (pRow == nullptr) return;
  BYTE* p = bytes.data() + nStart + pRow->nOffset;
  if (QuoteFieldWidth(pRow->eKind) == 1) {
    *p = static_cast<BYTE>(nValue);
  } else {
    memcpy(p, &nValue, 4);
  }
}

// The record a quote proxy hands over for one tick: the header, then quote part type 1 (it
// carries the settlement code, 5) and tick part type 1 (seconds of the day 47, price 48).
std::vector<BYTE> QuoteBytes(const Tick& tick, bool bFirstOfDay) {
  const int nQuoteSize = QuotePartSize(QuotePart::QUOTE, 1);
  const int nTickSize = QuotePartSize(QuotePart::TICK, 1);
  std::vector<BYTE> bytes(sizeof(QuoteRecord) + nQuoteSize + nTickSize, 0);
  QuoteRecord header = {};
  header.wFlags = bFirstOfDay ? 0 : 1;  // 0: the plug-in reads the trading windows afresh
  header.nExchange = kExchange;
  strcpy(header.szCode, kCode);
  header.nQuoteType = 1;
  header.nQuoteSize = nQuoteSize;
  header.nTime = tick.nTime;
  header.nTickType = 1;
  header.nTickSize = nTickSize;
  header.nPrice = tick.nRaw;
  memcpy(bytes.data(), &header, sizeof header);
  const size_t nQuote = sizeof(QuoteRecord), nTick = nQuote + nQuoteSize;
  Put(bytes, nQuote, QuotePart::QUOTE, 1, 5, tick.cSettlement);
  const int nSeconds = tick.nTime / 10000 * 3600 + tick.nTime / 100 % 100 * 60 + tick.nTime % 100;
  Put(bytes, nTick, QuotePart::TICK, 1, 47, nSeconds);
  Put(bytes, nTick, QuotePart::TICK, 1, 48, tick.nRaw);
  return bytes;
}

// ---- The replay: one task, driven second by second.

struct Replay {
  SampleRuleHost host;
  SampleOrder order;  // the order window's
  ITradeTask* pTask = nullptr;
  std::vector<Tick> ticks;
  size_t nNext = 0;        // the next tick to feed
  __time64_t tSecond = 0;  // the next second to play
  int nStatus = 0;
  CString strStored;   // the last progress string, which a host stores to resume the task
  CString strConfirm;  // the batch waiting for the user's answer
  bool bConfirmWaiting = false;
  bool bAccept = true;
  double fPrice1 = 0;  // a firing at or above it is Price 1's
  std::string strPrice1, strPrice2;
};

// The task's parameter string with its progress, when it changed: what a host stores to rebuild
// the task after a restart (MakeTaskFromParam). Printed from its progress field on.
void Store(Replay& r, const TaskSummary& summary) {
  if (summary.m_strProgress == r.strStored) return;
  r.strStored = summary.m_strProgress;
  const std::string str = Text(r.strStored);
  const size_t at = str.find(ParamKey(kParamProgress).szKey);
  Say("progress", "stored " + (at == std::string::npos ? str : str.substr(at)));
}

// The task's row in the host's task list.
void Row(Replay& r) {
  TaskSummary summary;
  if (!r.pTask->GetTaskSummary(&summary)) return;
  Say("row", Text(summary.m_strStatusText) + " | " + Text(summary.m_strRuleName) + " | " +
                 Text(summary.m_strSendMode));
  Store(r, summary);
}

// After every call that may change the task: a new status shows in the task list.
void Observe(Replay& r) {
  const int nStatus = r.pTask->GetStatus();
  if (nStatus == r.nStatus) return;
  TaskSummary summary;
  r.pTask->GetTaskSummary(&summary);
  Say("status", Text(summary.m_strStatusText) + " (" + std::to_string(r.nStatus) + " -> " +
                    std::to_string(nStatus) + ")");
  r.nStatus = nStatus;
  Store(r, summary);
}

void Feed(Replay& r, const Tick& tick, bool bFirstOfDay) {
  AfxSetClockOverride(tick.t);
  r.host.m_service.m_fLast = tick.nRaw / kScale;
  if (!SampleIsSubscribed(kSymbolID)) return;
  std::vector<BYTE> bytes = QuoteBytes(tick, bFirstOfDay);
  int bFired = 0, nSendMode = 0;
  CString strBatch;
  r.pTask->CheckTask(reinterpret_cast<QuoteRecord*>(bytes.data()), &bFired, &nSendMode, &strBatch);
  if (bFired) {
    const double fAt = tick.nRaw / kScale;
    const bool bSide1 = fAt >= r.fPrice1 - 1e-7;
    Say("fired", std::string(bSide1 ? "Price 1 " : "Price 2 ") +
                     (bSide1 ? r.strPrice1 : r.strPrice2) + " reached at " + Fixed(fAt, kDecimals) +
                     ", batch " + Text(strBatch).substr(0, 8) +
                     (nSendMode == 1   ? ", sending at once"
                      : nSendMode == 2 ? ", asking the user"
                                       : ""));  // 0: no order could be made
    // Send mode 2: the orders wait for the user's answer (a workstation asks in a dialog).
    r.bConfirmWaiting = nSendMode == 2;
    r.strConfirm = strBatch;
  }
  Observe(r);
}

// The timer's work for second t: the user's answer, then the orders due.
void Pass(Replay& r, __time64_t t) {
  if (r.bConfirmWaiting) {
    AfxSetClockOverride(t);
    r.bConfirmWaiting = false;
    Say("confirm", std::string(r.bAccept ? "the user confirms" : "the user refuses") + " batch " +
                       Text(r.strConfirm).substr(0, 8));
    if (r.bAccept) {
      r.pTask->ScheduleOrders(&r.strConfirm);  // due from now on, sent by CheckSendOrder
    } else {
      r.pTask->CancelOrder(&r.strConfirm);
    }
    Observe(r);
  }
  if ((r.nStatus & TASK_SENDING) == 0) return;  // nothing is due
  AfxSetClockOverride(t);
  struct tm tm = {};
  AfxLocalTime64(t, &tm);
  int bSent = 0, bDone = 0;
  r.pTask->CheckSendOrder((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
                          tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec, &bSent, &bDone);
  if (bSent) {
    TaskSummary summary;
    if (r.pTask->GetTaskSummary(&summary)) Store(r, summary);
  }
  Observe(r);
}

// Plays nSeconds seconds: each second's ticks, then its pass. False when the replay is over.
bool Step(Replay& r, int nSeconds) {
  for (int i = 0; i < nSeconds; ++i) {
    const bool bTicksLeft = r.nNext < r.ticks.size();
    if (!bTicksLeft && (r.nStatus & TASK_SENDING) == 0 && !r.bConfirmWaiting) return false;
    while (r.nNext < r.ticks.size() && r.ticks[r.nNext].t <= r.tSecond) {
      const bool bFirstOfDay = r.nNext == 0 || r.ticks[r.nNext - 1].nDate != r.ticks[r.nNext].nDate;
      Feed(r, r.ticks[r.nNext++], bFirstOfDay);
    }
    Pass(r, r.tSecond++);
  }
  return true;
}

struct Options {
  const char* pszTicks = "examples/default_ticks.csv";
  std::string strParam = "_#F00=1.00_#F02=0_#F03=1_#F04=8888@TW_#F05=101.5_#F06=96";
  const char* pszPlugin = nullptr;  // beside the program
  bool bHidden = false;
  int nStep = 60;
  bool bAccept = true;
};

bool ParseOptions(int argc, char** argv, Options* pOptions) {
  for (int i = 1; i < argc; ++i) {
    const std::string strArg = argv[i];
    const char* pszValue = i + 1 < argc ? argv[i + 1] : "";
    if (strArg == "--hidden") {
      pOptions->bHidden = true;
      continue;
    }
    if (strArg == "--ticks") {
      pOptions->pszTicks = pszValue;
    } else if (strArg == "--param") {
      pOptions->strParam = pszValue;
    } else if (strArg == "--plugin") {
      pOptions->pszPlugin = pszValue;
    } else if (strArg == "--step" && atoi(pszValue) > 0) {
      pOptions->nStep = atoi(pszValue);
    } else if (strArg == "--confirm" &&
               (strcmp(pszValue, "yes") == 0 || strcmp(pszValue, "no") == 0)) {
      pOptions->bAccept = strcmp(pszValue, "yes") == 0;
    } else {
      fprintf(stderr, "sample_host: bad option %s\n", argv[i]);
      return false;
    }
    ++i;
  }
  return true;
}

struct Plugin {
  PFN_GetTradeRule pfnGetTradeRule = nullptr;
  PFN_ReceiveMsg pfnReceiveMsg = nullptr;
};

// The plug-in, by default from the host's own folder: its imports (libafx.dll, libhostlib.dll,
// the GCC runtime) are found there too. It stays loaded until the process ends.
bool LoadPlugin(const char* pszPlugin, Plugin* pPlugin) {
#ifdef _WIN32
  wchar_t szPath[MAX_PATH];
  if (pszPlugin != nullptr) {
    MultiByteToWideChar(CP_ACP, 0, pszPlugin, -1, szPath, MAX_PATH);
  } else {
    const DWORD n = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    wchar_t* pSlash = wcsrchr(szPath, L'\\');
    if (n == 0 || n == MAX_PATH || pSlash == nullptr) return false;
    wcscpy(pSlash + 1, L"kaTradeRule_Tarsel_OCO.dll");
  }
  HMODULE hModule = LoadLibraryW(szPath);
  if (hModule == nullptr) return false;
  pPlugin->pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(
      reinterpret_cast<void*>(GetProcAddress(hModule, "GetTradeRule")));
  pPlugin->pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(
      reinterpret_cast<void*>(GetProcAddress(hModule, "ReceiveMsg")));
#else
  void* hModule =
      dlopen(pszPlugin != nullptr ? pszPlugin : "./kaTradeRule_Tarsel_OCO.so", RTLD_NOW);
  if (hModule == nullptr) return false;
  pPlugin->pfnGetTradeRule = reinterpret_cast<PFN_GetTradeRule>(dlsym(hModule, "GetTradeRule"));
  pPlugin->pfnReceiveMsg = reinterpret_cast<PFN_ReceiveMsg>(dlsym(hModule, "ReceiveMsg"));
#endif
  return pPlugin->pfnGetTradeRule != nullptr && pPlugin->pfnReceiveMsg != nullptr;
}

// The condition: the parameter string into the panel (as a user would fill it), then a task from
// the panel and the order. False when the plug-in made none.
bool MakeCondition(Replay& r, ITradeRule* pRule, const std::string& strParam) {
  pRule->LoadParam(strParam.c_str());
  HWND hPanel = pRule->GetPanelHwnd();
  char szPrice[32];
  GetWindowTextA(GetDlgItem(hPanel, kPrice1EditID), szPrice, sizeof szPrice);
  r.strPrice1 = szPrice;
  GetWindowTextA(GetDlgItem(hPanel, kPrice2EditID), szPrice, sizeof szPrice);
  r.strPrice2 = szPrice;
  r.fPrice1 = atof(r.strPrice1.c_str());
  try {
    if (!pRule->MakeTask(&r.order, &r.pTask)) r.pTask = nullptr;
  } catch (const CHResultException& e) {  // E_FAIL or E_INVALIDARG, the only errors thrown
    fprintf(stderr, "sample_host: MakeTask failed with 0x%08lX\n",
            static_cast<unsigned long>(e.m_hr));
  }
  if (r.pTask == nullptr) return false;
  r.nStatus = r.pTask->GetStatus();
  Say("task", "made, status " + std::to_string(r.nStatus));
  Row(r);
  return true;
}

// The timer: every tick of it plays nStep seconds of the replay (a live host: one CheckSendOrder
// a second). Every queued message goes to ReceiveMsg first, and is not dispatched when it is the
// plug-in's.
void RunTimer(Replay& r, const Plugin& plugin, int nStep) {
#ifdef _WIN32
  const UINT_PTR nTimer = SetTimer(nullptr, 0, 10, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (plugin.pfnReceiveMsg(&msg)) continue;
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      if (!Step(r, nStep)) PostQuitMessage(0);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  KillTimer(nullptr, nTimer);
#else
  (void)plugin;
  while (Step(r, nStep)) {
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  Replay r;
  if (!ParseOptions(argc, argv, &options)) return 2;
  r.bAccept = options.bAccept;
  if (!ReadTicks(options.pszTicks, &r.ticks) || r.ticks.empty()) {
    fprintf(stderr, "sample_host: no ticks of %s in %s\n", kSymbolID, options.pszTicks);
    return 2;
  }
  Plugin plugin;
  if (!LoadPlugin(options.pszPlugin, &plugin)) {
    fprintf(stderr, "sample_host: cannot load the plug-in or find its two exports\n");
    return 1;
  }

  // The replay's clock starts at the first tick: the condition is made then.
  AfxSetClockOverride(r.ticks.front().t);
  r.tSecond = r.ticks.front().t;

  // An order window of the host's; the panel becomes its child. Everything runs on this thread.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SampleHostWindow";
  RegisterClassA(&wc);
  HWND hWindow = CreateWindowExA(0, wc.lpszClassName, "sample host", WS_OVERLAPPEDWINDOW, 0, 0, 460,
                                 280, nullptr, nullptr, wc.hInstance, nullptr);
  ITradeRule* pRule =
      hWindow == nullptr ? nullptr : plugin.pfnGetTradeRule(hWindow, &r.host, nullptr, hWindow);
  if (pRule == nullptr) {
    fprintf(stderr, "sample_host: no window, or the plug-in gave no rule\n");
    return 1;
  }
  SetWindowPos(pRule->GetPanelHwnd(), nullptr, 10, 10, 420, 220, SWP_NOZORDER | SWP_SHOWWINDOW);
  pRule->SetDPI(96);
  pRule->SetTradeSymbol(0, kCode, "TW");  // the order window's symbol, in its two parts
  if (!options.bHidden) ShowWindow(hWindow, SW_SHOW);

  if (!MakeCondition(r, pRule, options.strParam)) {
    fprintf(stderr, "sample_host: the plug-in made no task\n");
    pRule->Release();
    return 1;
  }
  RunTimer(r, plugin, options.nStep);
  Row(r);
  r.pTask->Release();
  pRule->Release();
  DestroyWindow(hWindow);
  AfxClearClockOverride();
  return 0;
}
