// The events of a replay on the session's clock: what the replay and the workstation saw, as
// plain records. Below every other part of ocohost: the play adds them, the market and the
// reports read them.
#ifndef HOST_OCOHOST_EVENTS_EVENT_H_
#define HOST_OCOHOST_EVENTS_EVENT_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/clock.h"
#include "sdk/order_codes.h"

namespace ocohost {

enum class EventKind {
  PLUGIN,    // the module loaded: strText = its rule name and version
  PANEL,     // the panel filled: strText = what it shows
  MESSAGE,   // a message box of the plug-in: strText
  TASK,      // a task made: strText = its parameter string, nStatus, bSending
  NO_TASK,   // the plug-in made no task
  STATUS,    // a status change: nStatus, nPrevStatus, strText = the status word
  FIRED,     // the condition fired: nSide, fPrice, strBatch, nSendMode
  CONFIRM,   // the user's answer: bAccepted, strBatch
  SEND,      // one SendOrders call: orders
  PROGRESS,  // the progress string the host stored: strText
  ROW,       // the task-list row: row
  RESTART,   // the workstation restarted: strText = the stored string, bSending
  FAILURE,   // an error the plug-in let through: nHResult, strText = the operation
  SUMMARY,   // the closing summary: nOrders, nLots, tFirst, tLast, pRun
  WARNING,   // something the session asked for never happened: strText
};

struct SentOrder {
  __time64_t tSend = 0;  // when the host handed it over: the order's send time everywhere
  char cSide = order_code::kNoSide;
  int nLots = 0;
  double fPrice = 0.0;
  std::string strBatch;
  std::string strSymbol;                 // m_strProdID
  int nPriceType = order_code::kLimit;   // m_ePT
  char cTimeInForce = order_code::kROD;  // m_eCond
  __time64_t tDue = 0;                   // the send time the plug-in wrote into it; 0: unknown

  // The plug-in's own time when the host handed it over at another.
  bool DueElsewhen() const { return tDue != 0 && tDue != tSend; }
};

struct RunSummary;  // run_results.h
struct Tick;        // inputs/ticks.h

// The texts of a task-list row, UTF-8.
struct RowTexts {
  std::string strStatus;
  std::string strTrigger;
  std::string strRule;
  std::string strCondition;
  std::string strSendMode;
  std::string strOrderName;
  std::string strOrderDesc;
  std::string strSpread;
  std::string strVolume;
  int nSentVolume = 0;

  bool operator==(const RowTexts& other) const;
};

struct Event {
  explicit Event(EventKind eKindIn, __time64_t tIn = 0) : eKind(eKindIn), t(tIn) {}

  EventKind eKind;
  __time64_t t;
  std::string strText;
  int nStatus = 0;
  int nPrevStatus = 0;
  bool bSending = false;
  int nSide = 0;
  double fPrice = 0.0;
  int nSendMode = 0;
  bool bAccepted = false;
  std::string strBatch;
  std::vector<SentOrder> orders;
  // ROW: the task list's row, shared with the row before it when it did not change (a row is
  // nine texts, and an idle condition shows the same row at its start and its end).
  std::shared_ptr<const RowTexts> row;
  unsigned nHResult = 0;
  int nOrders = 0;
  int nLots = 0;
  __time64_t tFirst = 0;
  __time64_t tLast = 0;
  std::shared_ptr<const RunSummary> pRun;  // SUMMARY: fills and results
};

const char* EventKindName(EventKind eKind);
// The session clock's zone (the one PinSessionTimeZone pins), named the same in every output.
const char* SessionTimeZone();
// True when the ticks (in time order) fall on more than one day: times a person reads then carry
// their date.
bool SpansSeveralDays(const std::vector<Tick>& ticks);
// "HH:MM:SS" of a moment on the session's clock; with the date too when bDate.
std::string SessionTime(__time64_t t, bool bDate = false);
// The date (yyyymmdd) and clock time (HHMMSS) of moment t on the session's clock, the inverse
// of SessionMoment; false, both untouched, when t is outside the clock's range.
bool SessionDateTime(__time64_t t, int* pnDate, int* pnTime);

}  // namespace ocohost

#endif  // HOST_OCOHOST_EVENTS_EVENT_H_
