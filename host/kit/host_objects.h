// The host objects a workstation hands the plug-in: the rule host, its service, the log, the unit
// service and the order host. One implementation serves ocohost and every test.
//
// Each object records what crosses the boundary (log lines with their levels, orders sent with
// copies of every field, the questions asked of the service) and answers as configured, so a test
// can set a host up, drive the plug-in and assert on the record. Symbol facts (tick ladders,
// decimals, names) come from the kit's Registry. By default the rule host hands out its own
// service and order host, and the service its own log and unit service; each can be replaced or
// taken away (null) to show how the plug-in copes without it.
//
// Like the host they stand for, these objects are used from one thread.
#ifndef HOST_KIT_HOST_OBJECTS_H_
#define HOST_KIT_HOST_OBJECTS_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "host/hostlib/call_log.h"
#include "host/hostlib/registry.h"
#include "host/hostlib/text.h"
#include "platform/afx/afx.h"
#include "sdk/host_services.h"
#include "sdk/order.h"

namespace hostkit {

struct KitLogLine {
  int nLevel = 0;
  std::string strText;  // CP950 bytes as written
};

class KitHostLog : public IHostLog {
 public:
  // Keeps a copy of the line with its level; a null pText is kept as an empty line.
  void Write(int nLevel, CString* pText) override;

  // Every line written, in order.
  const std::vector<KitLogLine>& Lines() const { return m_lines; }
  int Count() const { return static_cast<int>(m_lines.size()); }
  // Lines that contain strPart.
  int CountContaining(const std::string& strPart) const;
  bool Contains(const std::string& strPart) const { return CountContaining(strPart) > 0; }
  // The last line, or an empty one.
  KitLogLine Last() const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<KitLogLine> m_lines;
};

// Lot size and unit word by product type: 1000 and 張 for securities (types 0, 4, 5), 1 and 口
// for futures and options (types 1, 2, 3, 6), 1 and "" for any other type, until set otherwise.
// A lot size set for a symbol answers for that symbol whatever the type asked.
class KitUnitService : public IUnitService, public KitCallLog {
 public:
  KitUnitService();

  // The lot size a new service answers for product type eType.
  static int DefaultLotSize(int eType);

  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  int GetUnitSize(int eType, int eTT, CString strProdID) override;
  void Reserved6() override {}
  void Reserved7() override {}
  CString GetUnitWord(int eType, int eTT, CString strProdID, int nReserved) override;

  // What both questions answer for product type eType from now on; strWord as CP950 bytes.
  void SetUnit(int eType, int nLotSize, const std::string& strWord);
  using LotTable = std::map<std::string, int>;  // directory key -> lot size
  // GetUnitSize answers from pLots for the symbols it holds, from now on, in place of every
  // symbol's lot set before; the table is shared, never changed through this service.
  void SetSymbolLots(std::shared_ptr<const LotTable> pLots) { m_pSymbolLots = std::move(pLots); }

 private:
  struct Unit {
    int nLotSize;
    std::string strWord;
  };
  const Unit& UnitOf(int eType) const;

  // The usual table is one for every unit service (a host of many conditions makes one per
  // condition); SetUnit gives this one a table of its own.
  std::shared_ptr<const std::map<int, Unit>> m_pTable;
  Unit m_other;
  // Shared by the conditions of one session, which each have a unit service of their own.
  std::shared_ptr<const LotTable> m_pSymbolLots;
};

class KitHostService : public IHostService, public KitCallLog {
 public:
  KitHostService();

  // Its own unit service and log unless replaced (SetUnitService, SetLog).
  IUnitService* GetUnitService() override;
  IHostLog* GetLog() override;
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  // first "@" second in the host's words is the directory key first "." second. Refuses an
  // empty part, or everything while SetRefuseKeys(true).
  bool MakeKeyFromParts(const CString& strFirst, const CString& strSecond,
                        CString& strKey) override;
  // The key split at its last ".": true with both parts non-empty, else false leaving both.
  bool SplitKey(const CString& strKey, CString& strFirst, CString& strSecond) override;
  // One step on the symbol's tick ladder (Registry), kept within the limits set for it; the price
  // itself for a symbol without ladder.
  double GetNextTickPrice(CString strProdID, CString strProdID2, int bUp, double fPrice) override;
  void Reserved9() override {}
  // The configured price, its text with the symbol's decimals; 0 and "" when none is set.
  double GetSymbolPrice(const char* pszProdID, CString* pText) override;
  // The configured price of the pair, its text; 0 and "" when none is set.
  double GetSpreadPrice(const char* pszProdID, const char* pszProdID2, int eBS1, int eBS2, int eTT,
                        CString* pText) override;
  void Reserved12() override {}
  // With the configured decimals; by default the fewest that show the price, at most four.
  CString PriceToText(double fPrice) override;
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  // An optional "-", then digits with at most one ".", at least one digit, nothing else.
  int IsValidNumber(CString strText) override;
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  // Non-interactive: the configured answer when there is one, else the Registry symbol whose id
  // or code equals strStart ignoring case (key: its id; display: code, a blank, its name), else
  // nothing (both outputs left as they are).
  void SearchSymbol(CWnd* pPanel, CString strStart, CString* pKey, CString* pDisplay) override;
  void Reserved26() override {}
  void Reserved27() override {}
  void Reserved28() override {}
  void Reserved29() override {}
  // Within 1e-7.
  int PriceEqual(double fA, double fB) override;
  int PriceGreaterEqual(double fA, double fB) override;
  int PriceLessEqual(double fA, double fB) override;

  // The service's own log and unit service, whether or not GetLog and GetUnitService hand
  // them out.
  KitHostLog& Log() { return m_log; }
  KitUnitService& Units() { return m_units; }
  // Null makes the service answer null; the defaults are the objects above.
  void SetLog(IHostLog* pLog) { m_pLog = pLog; }
  void SetUnitService(IUnitService* pUnits) { m_pUnits = pUnits; }

  // While true, MakeKeyFromParts refuses every key.
  void SetRefuseKeys(bool bRefuse) { m_bRefuseKeys = bRefuse; }
  // The prices GetNextTickPrice does not step beyond, for one symbol id.
  void SetPriceLimits(const std::string& strID, double fLow, double fHigh);
  // What GetSymbolPrice answers for strID from now on.
  void SetSymbolPrice(const std::string& strID, double fPrice);
  // Where SetSymbolPrice keeps strID's price, made (0) when it has none: for a caller that sets
  // it on every tick, at once, as the first SetSymbolPrice would. Valid as long as the service.
  double* SymbolPriceSlot(const std::string& strID) { return &m_prices[strID]; }
  // What GetSpreadPrice answers for the pair strID, strID2 (in that order) from now on.
  void SetSpreadPrice(const std::string& strID, const std::string& strID2, double fPrice);
  // nDecimals < 0: the fewest that show the price, at most four.
  void SetPriceDecimals(int nDecimals) { m_nPriceDecimals = nDecimals; }
  // The decimals of a Registry symbol (its nDP); the default when it is unknown.
  void SetPriceDecimalsOf(const std::string& strID);
  // What SearchSymbol answers from now on, whatever it is asked; "" for the key means nothing
  // was chosen.
  void SetSearchAnswer(const std::string& strKey, const std::string& strDisplay);
  // SearchSymbol looks in the Registry again.
  void ClearSearchAnswer() { m_searchAnswer.reset(); }

 private:
  KitHostLog m_log;
  KitUnitService m_units;
  IHostLog* m_pLog;
  IUnitService* m_pUnits;
  bool m_bRefuseKeys = false;
  int m_nPriceDecimals = -1;
  std::map<std::string, std::pair<double, double>> m_limits;
  std::map<std::string, double> m_prices;
  std::map<std::pair<std::string, std::string>, double> m_spreadPrices;
  std::optional<std::pair<std::string, std::string>> m_searchAnswer;
};

// One SendOrders call: copies of every order it was handed, in list order.
struct KitSentBatch {
  int nEntries = 0;  // entries in the list, null ones included
  std::vector<CZedodoOrder> orders;
};

class KitOrderHost : public IOrderHost, public KitCallLog {
 public:
  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  // The configured colour of nIndex; RGB(240, 240, 240) otherwise.
  COLORREF GetColor(int nIndex) override;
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
  // Copies the orders (a null list makes an empty batch), then runs the hook set with OnSend (a
  // host that re-enters the task). Returns 1.
  int SendOrders(CArray<CZedodoOrder*, CZedodoOrder*>* pOrders) override;

  // What GetColor answers for nIndex from now on.
  void SetColor(int nIndex, COLORREF color) { m_colors[nIndex] = color; }
  // Runs hook with the list on every later SendOrders, after the copies are kept; it replaces
  // the hook set before.
  void OnSend(std::function<void(CArray<CZedodoOrder*, CZedodoOrder*>*)> hook) {
    m_onSend = std::move(hook);
  }
  // One batch per SendOrders call, in order.
  const std::vector<KitSentBatch>& Sent() const { return m_sent; }
  // Every order sent so far, all calls together.
  std::vector<CZedodoOrder> AllOrders() const;
  void ClearSent() { m_sent.clear(); }

 private:
  std::map<int, COLORREF> m_colors;
  std::function<void(CArray<CZedodoOrder*, CZedodoOrder*>*)> m_onSend;
  std::vector<KitSentBatch> m_sent;
};

class KitRuleHost : public IRuleHost {
 public:
  KitRuleHost();

  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  IHostService* GetHostService() override { return m_pService; }
  IOrderHost* GetOrderHost() override { return m_pOrderHost; }

  // Its own objects, whether or not the rule host hands them out.
  KitHostService& Service() { return m_service; }
  KitOrderHost& Orders() { return m_orderHost; }
  KitHostLog& Log() { return m_service.Log(); }
  KitUnitService& Units() { return m_service.Units(); }
  // Null makes the rule host answer null; the defaults are its own objects.
  void SetHostService(IHostService* pService) { m_pService = pService; }
  // The call record of its own service, unit service and order host (KitCallLog::SetRecording);
  // the log's lines and the orders sent are kept either way.
  void SetRecording(bool bOn) {
    m_service.SetRecording(bOn);
    m_service.Units().SetRecording(bOn);
    m_orderHost.SetRecording(bOn);
  }
  void SetOrderHost(IOrderHost* pOrderHost) { m_pOrderHost = pOrderHost; }

 private:
  KitHostService m_service;
  KitOrderHost m_orderHost;
  IHostService* m_pService;
  IOrderHost* m_pOrderHost;
};

}  // namespace hostkit

#endif  // HOST_KIT_HOST_OBJECTS_H_
