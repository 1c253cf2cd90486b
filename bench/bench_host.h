// What the task benchmarks share: a lean host service (the least a host can do for the task),
// logs that drop or keep lines, the symbols and records of the benchmarks, and tasks set up as
// task creation sets them up from a stored string.
#ifndef BENCH_BENCH_HOST_H_
#define BENCH_BENCH_HOST_H_

#include <string>
#include <vector>

#include <windows.h>

#include "host/kit/host_objects.h"
#include "host/kit/order_settings.h"
#include "sdk/host_services.h"
#include "sdk/quote_record.h"
#include "src/task/check_price.h"

namespace bench {

constexpr int kTW = 1;
constexpr int kTF = 2;
constexpr double kPrice1 = 101.5;
constexpr double kPrice2 = 98.0;
extern const char kGuid[];

// A log that reads nothing.
class DropLog : public IHostLog {
 public:
  void Write(int, CString*) override {}
};

// A log that keeps the last line's bytes, as a host writing them out would read them.
class KeepLog : public IHostLog {
 public:
  void Write(int, CString* pText) override {
    m_strLast.assign(pText->GetString(), static_cast<size_t>(pText->GetLength()));
  }
  const std::string& Last() const { return m_strLast; }

 private:
  std::string m_strLast;
};

// Comparisons, the log and nothing else.
class LeanService : public IHostService {
 public:
  explicit LeanService(IHostLog* pLog) : m_pLog(pLog) {}
  IUnitService* GetUnitService() override { return nullptr; }
  IHostLog* GetLog() override { return m_pLog; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  bool MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                        CString& strKey) override {
    strKey = strFirst + "." + strSecond;
    return true;
  }
  bool SplitKey(const CString&, CString&, CString&) override { return false; }
  double GetNextTickPrice(CString, CString, int, double f) override { return f; }
  void Reserved9() override {}
  double GetSymbolPrice(const char*, CString*) override { return 0.0; }
  double GetSpreadPrice(const char*, const char*, int, int, int, CString*) override { return 0; }
  void Reserved12() override {}
  CString PriceToText(double) override { return CString(); }
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  int IsValidNumber(CString) override { return 1; }
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  void SearchSymbol(CWnd*, CString, CString*, CString*) override {}
  void Reserved26() override {}
  void Reserved27() override {}
  void Reserved28() override {}
  void Reserved29() override {}
  int PriceEqual(double a, double b) override { return a - b <= 1e-7 && b - a <= 1e-7; }
  int PriceGreaterEqual(double a, double b) override { return a >= b - 1e-7; }
  int PriceLessEqual(double a, double b) override { return a <= b + 1e-7; }

 private:
  IHostLog* m_pLog;
};

// 2330.TW (a stock, half-point ticks, 09:00-13:30) and TXF.TF, on exchanges TW and TF.
void FillRegistry();

// A record of type 1/1 as the host's quote proxy makes it.
std::vector<BYTE> MakeRecord(int nExchange, const char* pszCode, int nPrice, int nTime = 93000);

// The order settings of the benchmarks' tasks: TXF.TF, ten lots.
hostkit::KitOrderSettings& Settings();

// A watching task made as task creation makes one from a stored string; the trigger is the
// ordered symbol TXF.TF (bOwnTrigger false) or 2330.TW, stored as the panel writes it.
CkaTradeRule_Tarsel_OCOCheckPrice* MakeTask(IHostService* pService, bool bOwnTrigger,
                                            const char* pszGuid = kGuid);

// The minimal check the task's path is measured against: the symbol id built from the header
// and compared, the settlement byte and the price read, two comparisons. 1: a side is reached.
struct MinimalCheck {
  MinimalCheck();
  int operator()(const QuoteRecord* pQuote) const;

  const char* m_arrExchanges[4];
  char m_szTrigger[32];
  int m_nTriggerLength;
  int m_nPriceOffset;  // of code 48 in tick part type 1
  double m_fPrice1;
  double m_fPrice2;
};

}  // namespace bench

#endif  // BENCH_BENCH_HOST_H_
