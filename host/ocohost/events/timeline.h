// The timeline: what happened during a replay, as events on the session's clock. The replay and
// the workstation add events; the writers turn them into the text on stdout (texts of the
// plug-in converted from CP950 to UTF-8), JSON and an SVG chart.
#ifndef HOST_OCOHOST_EVENTS_TIMELINE_H_
#define HOST_OCOHOST_EVENTS_TIMELINE_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "platform/afx/clock.h"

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
  __time64_t tSend = 0;
  char cSide = 'N';
  int nLots = 0;
  double fPrice = 0.0;
  std::string strBatch;
  std::string strSymbol;    // m_strProdID
  int nPriceType = 0;       // m_ePT
  char cTimeInForce = 'R';  // m_eCond
};

struct RunSummary;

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
  RowTexts row;
  unsigned nHResult = 0;
  int nOrders = 0;
  int nLots = 0;
  __time64_t tFirst = 0;
  __time64_t tLast = 0;
  std::shared_ptr<const RunSummary> pRun;  // SUMMARY: fills and results
};

class Timeline {
 public:
  explicit Timeline(const Session& session) : m_session(session) {}

  // Adds an event and, when a live stream is set, prints it at once.
  void Add(Event event);
  const std::vector<Event>& Events() const { return m_events; }
  void SetLive(std::ostream* pOut) { m_pLive = pOut; }

  // The events of one kind.
  std::vector<const Event*> Of(EventKind eKind) const;

  void WriteText(std::ostream& out) const;
  void WriteJson(std::ostream& out, const std::vector<Tick>& ticks) const;
  // The trigger symbol's price path with Price 1 and Price 2, the firing, every send and fill,
  // confirmations and restarts; the ordered symbol in a second panel when it is another.
  void WriteSvg(std::ostream& out, const std::vector<Tick>& ticks) const;

  // The run's results: those the replay stored with its summary event, else worked out now.
  RunSummary Results(const std::vector<Tick>& ticks) const;

  const Session& GetSession() const { return m_session; }

 private:
  void Print(std::ostream& out, const Event& event) const;

  const Session& m_session;
  std::vector<Event> m_events;
  std::ostream* m_pLive = nullptr;
};

const char* EventKindName(EventKind eKind);
// "HH:MM:SS" of a moment on the session's clock; with the date too when bDate.
std::string SessionTime(__time64_t t, bool bDate = false);

}  // namespace ocohost

#endif  // HOST_OCOHOST_EVENTS_TIMELINE_H_
