/*
 * Sets up what the task benchmarks run on and the baseline they are measured against. FillRegistry
 * comes first, since MakeTask gets its symbols by id. MakeTask then gives a new task its service,
 * symbols, identity and stored text, and leaves its release to the caller. MakeRecord builds the
 * bytes that MinimalCheck reads in place, with prices as whole hundredths.
 */
#include "bench/bench_host.h"

#include <string.h>

#include "host/kit/quote_proxy.h"
#include "host/kit/quote_record_builder.h"
#include "host/kit/registry.h"
#include "sdk/quote_layout.h"
#include "sdk/quote_proxy.h"

namespace bench {

const char kGuid[] = "8c1d0e5a-2b7f-4e1c-9a3d-5f6e7d8c9b0a";

void FillRegistry() {
  hostkit::Registry& reg = hostkit::Registry::Instance();
  reg.Clear();
  hostkit::QuoteProxy::Instance().Reset();
  reg.AddExchange({kTW, "TW"});
  reg.AddExchange({kTF, "TF"});
  reg.AddLadder(hostkit::KitLadder{7, 1, 5, {}});
  hostkit::KitSymbol tsmc;
  tsmc.strID = "2330.TW";
  tsmc.strCode = "2330";
  tsmc.strExchange = "TW";
  tsmc.strName = "TSMC";
  tsmc.nExchangeID = 1;
  tsmc.nType = 1;
  tsmc.nDP = 2;
  tsmc.nSpreadType = 7;
  tsmc.arrWindows[0] = 9001330;
  reg.AddSymbol(tsmc);
  hostkit::KitSymbol fut = tsmc;
  fut.strID = "TXF.TF";
  fut.strCode = "TXF";
  fut.strExchange = "TF";
  fut.strName = "TXF";
  reg.AddSymbol(fut);
}

// nPrice is the price times 100, so 101.5 is passed as 10150. It goes in twice, through SetPrice
// and as tick field 48, which is the one MinimalCheck reads.
std::vector<BYTE> MakeRecord(int nExchange, const char* pszCode, int nPrice, int nTime) {
  hostkit::QuoteRecordBuilder b(nExchange, pszCode, 1, 1);
  b.SetFlags(1).SetTime(nTime).SetPrice(nPrice);
  b.Quote(5, '1');
  b.Tick(48, nPrice);
  return b.Build();
}

// Made on the first call and never deleted. MakeTask passes this same object for every task, so a
// change made through the reference carries over to tasks made later.
hostkit::KitOrderSettings& Settings() {
  static hostkit::KitOrderSettings* pSettings = [] {
    auto* p = new hostkit::KitOrderSettings;
    p->m_eType = 1;
    p->m_eTT = 0;
    p->m_eBS = 'B';
    p->m_strProdID = "TXF.TF";
    p->m_nVol = 10;
    p->m_nVolDivide = 3;
    p->m_nInterval = 5;
    return p;
  }();
  return *pSettings;
}

CkaTradeRule_Tarsel_OCOCheckPrice* MakeTask(IHostService* pService, bool bOwnTrigger,
                                            const char* pszGuid) {
  auto* pTask = new CkaTradeRule_Tarsel_OCOCheckPrice;
  pTask->SetHostService(pService);
  HSYMBOL hOrdered = LxGetSymbol("TXF.TF");
  pTask->SetSymbol(0, hOrdered);
  pTask->SubscribeSymbol(hOrdered, true);
  if (bOwnTrigger) {
    HSYMBOL hTrigger = LxGetSymbol("2330.TW");
    pTask->SetSymbol(1, hTrigger);
    pTask->SubscribeSymbol(hTrigger, true);
  }
  pTask->SetIdentity("0A48633E-9755-42D7-A345-3AF14B8811F0", pszGuid);
  // F05 and F06 repeat kPrice1 and kPrice2 as text, so the two must change together for the task
  // and MinimalCheck to be given the same prices.
  const std::string strParam = std::string("_#F00=1.00_#F01=2024-01-02 09:00:00_#F02=") +
                               (bOwnTrigger ? "1" : "0") +
                               "_#F03=1_#F04=" + (bOwnTrigger ? "2330@TW" : "TXF@TF") +
                               "_#F05=101.5_#F06=98_#F07=" + pszGuid;
  pTask->SetTradeData(strParam.c_str(), &Settings(), 1704157200);
  return pTask;
}

MinimalCheck::MinimalCheck()
    : m_arrExchanges{nullptr, "TW", "TF", nullptr},
      m_szTrigger("TXF.TF"),
      m_nTriggerLength(6),
      m_nPriceOffset(FindQuoteField(QuotePart::TICK, 1, 48)->nOffset),
      m_fPrice1(kPrice1),
      m_fPrice2(kPrice2) {}

// Code TXF on exchange 2 gives TXF.TF, six bytes without a terminator, hence the length test
// before memcmp. Raw 10150 is 101.5 and returns 1, 9900 is 99.0 and returns 0, 9800 is 98.0 and
// returns 1, as both limits are inclusive.
int MinimalCheck::operator()(const QuoteRecord* pQuote) const {
  const int nExchange = pQuote->nExchange;
  if (nExchange < 0 || nExchange > 3 || m_arrExchanges[nExchange] == nullptr) return 0;
  char szID[QUOTE_CODE_LENGTH + 8];
  const size_t nCode = strnlen(pQuote->szCode, QUOTE_CODE_LENGTH);
  memcpy(szID, pQuote->szCode, nCode);
  szID[nCode] = '.';
  const size_t nExchangeLength = strlen(m_arrExchanges[nExchange]);
  memcpy(szID + nCode + 1, m_arrExchanges[nExchange], nExchangeLength);
  const size_t nID = nCode + 1 + nExchangeLength;
  if (nID != static_cast<size_t>(m_nTriggerLength) || memcmp(szID, m_szTrigger, nID) != 0) return 0;
  const BYTE* pQuotePart = QuoteRecordQuotePart(pQuote);
  const BYTE cSettlement = pQuotePart[kQuoteSettlementOffset];
  if (cSettlement == 0 || (cSettlement >= '4' && cSettlement <= '9')) return 0;
  int nRaw;
  // Copied out because the offset need not be aligned for an int.
  memcpy(&nRaw, QuoteRecordTickPart(pQuote) + m_nPriceOffset, sizeof nRaw);
  const double fCurrent = nRaw / 100.0;
  return (m_fPrice1 <= fCurrent || m_fPrice2 >= fCurrent) ? 1 : 0;
}

}  // namespace bench
