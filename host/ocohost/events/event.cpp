// The events' names and the session clock's texts and dates.
#include "host/ocohost/events/event.h"

#include <time.h>

#include "host/ocohost/inputs/ticks.h"

namespace ocohost {

// Covers the nine texts and the sent volume; a field added to RowTexts must be added here too, or
// rows that differ only in it compare equal.
bool RowTexts::operator==(const RowTexts& o) const {
  return strStatus == o.strStatus && strTrigger == o.strTrigger && strRule == o.strRule &&
         strCondition == o.strCondition && strSendMode == o.strSendMode &&
         strOrderName == o.strOrderName && strOrderDesc == o.strOrderDesc &&
         strSpread == o.strSpread && strVolume == o.strVolume && nSentVolume == o.nSentVolume;
}

const char* EventKindName(EventKind eKind) {
  switch (eKind) {
    case EventKind::PLUGIN:
      return "plugin";
    case EventKind::PANEL:
      return "panel";
    case EventKind::MESSAGE:
      return "message";
    case EventKind::TASK:
      return "task";
    case EventKind::NO_TASK:
      return "no_task";
    case EventKind::STATUS:
      return "status";
    case EventKind::FIRED:
      return "fired";
    case EventKind::CONFIRM:
      return "confirm";
    case EventKind::SEND:
      return "send";
    case EventKind::PROGRESS:
      return "progress";
    case EventKind::ROW:
      return "row";
    case EventKind::RESTART:
      return "restart";
    case EventKind::FAILURE:
      return "error";
    case EventKind::SUMMARY:
      return "summary";
    case EventKind::WARNING:
      return "warning";
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return "?";
}

// A fixed text, not read from the clock, so it must change together with the pinned zone.
const char* SessionTimeZone() { return "Asia/Taipei (UTC+08:00)"; }

bool SpansSeveralDays(const std::vector<Tick>& ticks) {
  // Comparing the two ends is enough because the ticks are in time order; the empty test must come
  // first, as front() and back() need an element.
  return !ticks.empty() && ticks.front().nDate != ticks.back().nDate;
}

std::string SessionTime(__time64_t t, bool bDate) {
  struct tm tm;
  if (!AfxLocalTime64(t, &tm)) return "?";
  // The dated form with a four-digit year takes 19 characters and the terminator.
  char sz[32];
  AfxFormatTime(sz, sizeof sz, bDate ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &tm);
  return sz;
}

bool SessionDateTime(__time64_t t, int* pnDate, int* pnTime) {
  struct tm tm;
  // tm_year counts from 1900 and tm_mon from 0: 5 March 2024, 09:07:30 has 124 and 2, giving
  // 20240305 and 90730, without a leading zero.
  if (!AfxLocalTime64(t, &tm)) return false;
  *pnDate = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  *pnTime = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
  return true;
}

}  // namespace ocohost
