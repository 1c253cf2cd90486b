// The timeline as JSON: the layout's version, the session's facts, the run's summary, one row
// per order, then every event with the fields of its kind. Every code is given with its name
// beside it (field "x" and "x_name"). Keys keep their order, so that the summary comes first.
#include "host/ocohost/reports/report_json.h"

#include <stdio.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "host/ocohost/market/run_summary.h"
#include "host/ocohost/reports/series.h"
#include "host/ocohost/reports/summary_text.h"
#include "sdk/order_codes.h"
#include "sdk/trade_task.h"

namespace ocohost {

namespace {

using Json = nlohmann::ordered_json;

// Raised whenever the layout changes in a way a reader would notice, with the schema file that
// describes it (schemas/ in the tree and the package).
const int kSchemaVersion = 3;
// The v3 here is plain text, not derived from kSchemaVersion, so both constants have to change
// together.
const char kSchemaFile[] = "ocohost-report.v3.schema.json";

// An empty value becomes null rather than a missing key, so a reader finds the same keys in every
// summary. A present value goes through JsonRound.
Json Optional(const std::optional<double>& f) { return f ? Json(JsonRound(*f)) : Json(nullptr); }

// A code outside the six cases gives "unknown". The callers write the raw number beside the name,
// so the code itself isn't lost.
const char* StatusName(int nStatus) {
  switch (nStatus) {
    case TASK_STOPPED:
      return "stopped";
    case TASK_WATCHING:
      return "watching";
    case TASK_CONFIRMING:
      return "awaiting_confirmation";
    case TASK_SENDING:
      return "sending";
    case TASK_FINISHED:
      return "finished";
    case TASK_ERROR:
      return "error";
  }
  return "unknown";
}

const char* FiredSideName(int nSide) {
  return nSide == 1 ? "price1" : nSide == 2 ? "price2" : "unknown";
}

const char* SendModeName(int nMode) {
  return nMode == 1 ? "send_at_once" : nMode == 2 ? "ask_first" : "unknown";
}

const char* OrderSideName(char cSide) {
  return cSide == order_code::kBuy ? "buy" : cSide == order_code::kSell ? "sell" : "unknown";
}

// Only two codes have names here. The number beside the name is written in decimal, so 0x80004005
// appears as 2147500037.
const char* HResultName(unsigned nHResult) {
  return nHResult == 0x80004005u ? "E_FAIL" : nHResult == 0x80070057u ? "E_INVALIDARG" : "unknown";
}

Json Row(const RowTexts& r) {
  return {{"status", r.strStatus},         {"trigger", r.strTrigger},    {"rule", r.strRule},
          {"condition", r.strCondition},   {"send_mode", r.strSendMode}, {"order", r.strOrderName},
          {"description", r.strOrderDesc}, {"offset", r.strSpread},      {"volume", r.strVolume},
          {"sent_volume", r.nSentVolume}};
}

// Shared by the SEND events and, through FillJson, by the order rows, so a key added here shows up
// in both. The one-character codes are wrapped in strings because the JSON library would store a
// bare char as a number.
Json OrderJson(const SentOrder& o) {
  Json j = {{"time", IsoTime(o.tSend)},
            {"symbol", o.strSymbol},
            {"side", std::string(1, o.cSide)},
            {"side_name", OrderSideName(o.cSide)},
            {"lots", o.nLots},
            {"price_type", o.nPriceType},
            {"price_type_name", PriceTypeWord(o.nPriceType)},
            {"price", o.fPrice},
            {"time_in_force", std::string(1, o.cTimeInForce)},
            {"time_in_force_name", TimeInForceWord(o.cTimeInForce)},
            {"batch", o.strBatch}};
  // due_time is left out, not null, when DueElsewhen() is false, so a reader has to allow for the
  // missing key.
  if (o.DueElsewhen()) j["due_time"] = IsoTime(o.tDue);
  return j;
}

// Builds a flat row: sequence and send time, then the order's own keys, then what became of it.
Json FillJson(const OrderFill& f) {
  // One filled lot is enough: a partly filled order has a fill time and price, while an order with
  // none has null for both.
  const bool bFilled = f.nFilledLots > 0;
  Json j = {{"sequence", f.nSequence}, {"send_time", IsoTime(f.tArrive)}};
  // Kept in a named variable because items() refers to the object it walks; a temporary would be
  // gone before the loop body ran.
  const Json order = OrderJson(f.order);
  for (auto& item : order.items()) {
    // The order's "time" is skipped, as this row gives its time as send_time, taken from tArrive.
    if (item.key() != "time") j[item.key()] = item.value();
  }
  j["send_price"] = f.bHasSendPrice ? Json(f.fSendPrice) : Json(nullptr);
  j["outcome"] = FillOutcomeName(f.eOutcome);
  j["filled_lots"] = f.nFilledLots;
  j["fill_time"] = bFilled ? Json(IsoTime(f.tFill)) : Json(nullptr);
  j["fill_price"] = bFilled ? Json(JsonRound(f.fFillPrice)) : Json(nullptr);
  // Started as an explicit array so that an order with no fills gives [] and not null.
  Json parts = Json::array();
  for (const FillPart& p : f.parts) {
    parts.push_back({{"time", IsoTime(p.t)}, {"lots", p.nLots}, {"price", JsonRound(p.fPrice)}});
  }
  j["fills"] = parts;
  return j;
}

}  // namespace

// Rounds to eight decimals to drop binary noise: 0.30000000000000004 times 1e8 rounds to 30000000,
// which divides back to 0.3.
double JsonRound(double f) { return std::round(f * 1e8) / 1e8; }

// Puts a T in place of the character after a ten-character date, as in 2024-01-02T09:00:00.
// Shorter text is returned unchanged. No offset is added here; WriteJson states the time zone once
// for the whole document.
std::string IsoTime(__time64_t t) {
  std::string str = SessionTime(t, true);
  if (str.size() > 10) str[10] = 'T';
  return str;
}

// The result is an object whose keys SummaryJson copies straight into the summary.
nlohmann::ordered_json EquityJson(const EquityStats& e) {
  // With no drawdown there is no peak, low or end to report, so those times and the duration are
  // null. The duration runs from the peak to the end, not to the low.
  const bool bDrawdown = e.fMaxDrawdown > 0;
  const Json none(nullptr);
  Json days = Json::array();
  for (const DayRow& d : e.days) {
    days.push_back(
        {{"date", DateText(d.nDate)}, {"pnl", JsonRound(d.fPnL)}, {"position_lots", d.nPosition}});
  }
  return {{"realized_pnl", JsonRound(e.fRealized)},
          {"unrealized_pnl", JsonRound(e.fUnrealized)},
          {"costs",
           {{"commission", JsonRound(e.costs.fCommission)},
            {"tax", JsonRound(e.costs.fTax)},
            {"fees", JsonRound(e.costs.fFees)},
            {"total", JsonRound(e.costs.Total())}}},
          {"max_drawdown", JsonRound(e.fMaxDrawdown)},
          {"max_drawdown_peak", bDrawdown ? Json(IsoTime(e.tDrawdownPeak)) : none},
          {"max_drawdown_low", bDrawdown ? Json(IsoTime(e.tDrawdownLow)) : none},
          {"max_drawdown_end", bDrawdown ? Json(IsoTime(e.tDrawdownEnd)) : none},
          {"max_drawdown_seconds", bDrawdown ? Json(e.tDrawdownEnd - e.tDrawdownPeak) : none},
          {"trading_seconds", e.nTradingSeconds},
          {"exposed_seconds", e.nExposedSeconds},
          {"exposure", JsonRound(e.Exposure())},
          {"fills", e.nFills},
          {"days", days}};
}

namespace {

Json SummaryJson(const Session& session, const RunSummary& s) {
  // A negative index means no symbol and gives null; any other value must be a valid index into
  // session.symbols.
  auto id = [&](int n) { return n < 0 ? Json(nullptr) : Json(session.symbols[n].kit.strID); };
  Json j = {{"trigger_symbol", id(s.nTrigger)},
            {"ordered_symbol", id(s.nOrdered)},
            {"price1", s.fPrice1},
            {"price2", s.fPrice2},
            {"start", IsoTime(s.tStart)},
            {"fired", s.bFired}};
  // The fired keys are written even when nothing fired, with null values, so the set of keys
  // doesn't depend on the outcome.
  const Json none(nullptr);
  j["fired_side"] = s.bFired ? Json(s.nSide) : none;
  j["fired_side_name"] = s.bFired ? Json(FiredSideName(s.nSide)) : none;
  j["fired_time"] = s.bFired ? Json(IsoTime(s.tFired)) : none;
  j["fired_price"] = s.bFired ? Json(s.fFiredAt) : none;
  j["fired_level"] = s.bFired ? Json(s.fLevel) : none;
  j["seconds_to_fire"] = s.bFired ? Json(s.tFired - s.tStart) : none;
  j["send_mode"] = s.bFired ? Json(s.nSendMode) : none;
  j["send_mode_name"] = s.bFired ? Json(SendModeName(s.nSendMode)) : none;
  // The delay is counted from the firing to the answer, so tFired must be set whenever bAnswered
  // is.
  j["confirmation"] = s.bAnswered ? Json{{"accepted", s.bAccepted},
                                         {"time", IsoTime(s.tAnswer)},
                                         {"delay_seconds", s.tAnswer - s.tFired}}
                                  : none;
  // A count here, unlike the top-level "orders", which is the array of rows.
  j["orders"] = s.nOrders;
  j["lots"] = s.nLots;
  j["filled_orders"] = s.nFilledOrders;
  j["filled_lots"] = s.nFilledLots;
  j["average_fill_price"] = Optional(s.fAverageFill);
  j["slippage_vs_level"] = Optional(s.fSlipLevel);
  j["slippage_vs_send"] = Optional(s.fSlipSend);
  j["position_lots"] = s.nPosition;
  j["lot_size"] = s.nLotSize;
  j["mark_price"] = Optional(s.fMark);
  j["mark_time"] = s.fMark ? Json(IsoTime(s.tMark)) : none;
  j["pnl"] = JsonRound(s.fPnL);
  j["net_pnl"] = JsonRound(s.NetPnL());
  const Json equity = EquityJson(s.equity);
  // Merges the equity keys into the summary at this position. A key that already exists in j would
  // have its value overwritten, so names in EquityJson must differ from those above.
  for (auto& item : equity.items()) j[item.key()] = item.value();
  // Both distances are positive while the level lies outside the range. With price1 105, price2
  // 95, high 103 and low 98 they are 2 and 3; a negative value means the range went past the
  // level.
  j["trigger_range"] = s.bRange ? Json{{"high", s.fHigh},
                                       {"high_time", IsoTime(s.tHigh)},
                                       {"low", s.fLow},
                                       {"low_time", IsoTime(s.tLow)},
                                       {"price1_above_high", JsonRound(s.fPrice1 - s.fHigh)},
                                       {"price2_below_low", JsonRound(s.fLow - s.fPrice2)}}
                                : none;
  // Evaluated is what remains after the three exclusions: 1000 ticks with 40 outside windows, 1
  // settlement and 2 zero prices leave 957. This holds only if a tick is counted under at most one
  // exclusion.
  j["trigger_ticks"] = {
      {"total", s.nTriggerTicks},
      {"evaluated", s.nTriggerTicks - s.nOutsideWindows - s.nSettlement - s.nZeroPrice},
      {"outside_windows", s.nOutsideWindows},
      {"settlement", s.nSettlement},
      {"zero_price", s.nZeroPrice}};
  return j;
}

Json EquitySeriesJson(const EquitySeries& series) {
  Json points = Json::array();
  for (const EquityPoint& p : series.points) {
    points.push_back({{"time", IsoTime(p.t)},
                      {"equity", JsonRound(p.fEquity)},
                      {"drawdown", JsonRound(p.fDrawdown)}});
  }
  return {{"bound", series.nBound}, {"reduced", series.bReduced}, {"points", points}};
}

// One event: its kind and time, then the fields of its kind, one case per kind as a table.
Json EventJson(const Event& e) {
  Json j = {{"kind", EventKindName(e.eKind)}, {"time", IsoTime(e.t)}};
  // There is no default case, so a kind without a case here is written with its kind and time
  // alone.
  switch (e.eKind) {
    case EventKind::PLUGIN:
    case EventKind::PANEL:
    case EventKind::MESSAGE:
    case EventKind::PROGRESS:
    case EventKind::WARNING:
      j["text"] = e.strText;
      break;
    case EventKind::TASK:
      j["param"] = e.strText;
      j["status"] = e.nStatus;
      j["status_name"] = StatusName(e.nStatus);
      j["sending"] = e.bSending;
      break;
    case EventKind::NO_TASK:
      break;
    case EventKind::STATUS:
      j["status"] = e.nStatus;
      j["status_name"] = StatusName(e.nStatus);
      j["previous"] = e.nPrevStatus;
      j["previous_name"] = StatusName(e.nPrevStatus);
      j["word"] = e.strText;
      break;
    case EventKind::FIRED:
      j["side"] = e.nSide;
      j["side_name"] = FiredSideName(e.nSide);
      j["price"] = e.fPrice;
      j["batch"] = e.strBatch;
      j["send_mode"] = e.nSendMode;
      j["send_mode_name"] = SendModeName(e.nSendMode);
      break;
    case EventKind::CONFIRM:
      j["accepted"] = e.bAccepted;
      j["batch"] = e.strBatch;
      break;
    // The braces give orders its own scope; without them the later case labels would jump over its
    // initialisation, which C++ forbids. These rows show the orders as sent, without fills.
    case EventKind::SEND: {
      Json orders = Json::array();
      for (const SentOrder& o : e.orders) orders.push_back(OrderJson(o));
      j["orders"] = orders;
      break;
    }
    case EventKind::ROW:
      // A ROW event must carry its row, as it is dereferenced without a check.
      j["row"] = Row(*e.row);
      break;
    case EventKind::RESTART:
      j["stored"] = e.strText;
      j["sending"] = e.bSending;
      break;
    case EventKind::FAILURE:
      j["operation"] = e.strText;
      j["hresult"] = e.nHResult;
      j["hresult_name"] = HResultName(e.nHResult);
      break;
    case EventKind::SUMMARY:
      j["orders"] = e.nOrders;
      j["lots"] = e.nLots;
      // With no orders there is no first or last send, and both keys are left out instead of being
      // null.
      if (e.nOrders > 0) {
        j["first_send"] = IsoTime(e.tFirst);
        j["last_send"] = IsoTime(e.tLast);
      }
      break;
  }
  return j;
}

}  // namespace

void WriteJson(std::ostream& out, const Timeline& timeline, const std::vector<Tick>& ticks) {
  const Session& session = timeline.GetSession();
  Json events = Json::array();
  for (const Event& e : timeline.Events()) events.push_back(EventJson(e));
  // Results runs once, and the summary, the order rows and the equity series all draw on this one
  // object, so they describe the same run.
  const RunSummary run = Results(timeline, ticks);
  Json orders = Json::array();
  for (const OrderFill& fill : run.orders) orders.push_back(FillJson(fill));
  Json doc = {{"schema_version", kSchemaVersion},
              {"schema", kSchemaFile},
              {"session", session.strFile},
              {"title", session.strTitle},
              {"ticks", ticks.size()},
              {"time_zone", SessionTimeZone()},
              {"summary", SummaryJson(session, run)},
              {"orders", orders},
              {"equity_series", EquitySeriesJson(EquitySeriesOf(session, ticks, run))},
              {"events", events}};
  // The text is built in full before anything reaches out. Non-ASCII characters stay as UTF-8, and
  // invalid bytes become the replacement character; the library's default would throw on them and
  // no report would be written.
  out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace ocohost
