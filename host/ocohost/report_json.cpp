// The timeline as JSON: the session's facts, then every event with the fields of its kind.
#include <nlohmann/json.hpp>

#include "host/ocohost/timeline.h"

namespace ocohost {

namespace {

// Turns the recorded events into one JSON document. WriteJson walks m_events in stored order,
// starts each object with its kind and time, and lets a switch on the kind add the fields that
// belong to it; IsoTime and Row shape the timestamps and a row's texts for it. The document is
// built whole in memory before the stream gets a byte, and the ticks contribute only their number.
std::string IsoTime(__time64_t t) {
  std::string str = SessionTime(t, true);
  // Index 10 is the blank behind a ten-character date: "2024-01-02 09:00:05" becomes
  // "2024-01-02T09:00:05". A shorter text has no such place and is returned as it came.
  if (str.size() > 10) str[10] = 'T';
  return str;
}

nlohmann::json Row(const RowTexts& r) {
  return {{"status", r.strStatus},         {"trigger", r.strTrigger},    {"rule", r.strRule},
          {"condition", r.strCondition},   {"send_mode", r.strSendMode}, {"order", r.strOrderName},
          {"description", r.strOrderDesc}, {"offset", r.strSpread},      {"volume", r.strVolume},
          {"sent_volume", r.nSentVolume}};
}

}  // namespace

void Timeline::WriteJson(std::ostream& out, const std::vector<Tick>& ticks) const {
  nlohmann::json events = nlohmann::json::array();
  for (const Event& e : m_events) {
    // A reader must look at kind first, as it decides which further keys exist; NO_TASK adds none
    // to these two.
    nlohmann::json j = {{"kind", EventKindName(e.eKind)}, {"time", IsoTime(e.t)}};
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
        j["sending"] = e.bSending;
        break;
      case EventKind::NO_TASK:
        break;
      case EventKind::STATUS:
        j["status"] = e.nStatus;
        j["previous"] = e.nPrevStatus;
        j["word"] = e.strText;
        break;
      case EventKind::FIRED:
        j["side"] = e.nSide;
        j["price"] = e.fPrice;
        j["batch"] = e.strBatch;
        j["send_mode"] = e.nSendMode;
        break;
      case EventKind::CONFIRM:
        j["accepted"] = e.bAccepted;
        j["batch"] = e.strBatch;
        break;
      case EventKind::SEND: {
        nlohmann::json orders = nlohmann::json::array();
        for (const SentOrder& o : e.orders) {
          orders.push_back({{"time", IsoTime(o.tSend)},
                            {"side", std::string(1, o.cSide)},
                            {"lots", o.nLots},
                            {"price", o.fPrice},
                            {"batch", o.strBatch}});
        }
        j["orders"] = orders;
        break;
      }
      case EventKind::ROW:
        j["row"] = Row(e.row);
        break;
      case EventKind::RESTART:
        j["stored"] = e.strText;
        j["sending"] = e.bSending;
        break;
      case EventKind::FAILURE:
        j["operation"] = e.strText;
        j["hresult"] = e.nHResult;
        break;
      case EventKind::SUMMARY:
        j["orders"] = e.nOrders;
        j["lots"] = e.nLots;
        // Without orders there is no first or last send, so both keys are absent, while the two
        // counts are still written.
        if (e.nOrders > 0) {
          j["first_send"] = IsoTime(e.tFirst);
          j["last_send"] = IsoTime(e.tLast);
        }
        break;
    }
    events.push_back(std::move(j));
  }
  nlohmann::json doc = {{"session", m_session.strFile},
                        {"title", m_session.strTitle},
                        {"ticks", ticks.size()},
                        {"events", events}};
  // The replace handler writes U+FFFD for bytes that are not valid UTF-8; the library's default
  // would throw and the whole document would be lost.
  out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace ocohost
