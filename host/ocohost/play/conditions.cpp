#include "host/ocohost/play/conditions.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include <fstream>

#include "host/ocohost/os/os.h"
#include "host/ocohost/os/output_file.h"
#include "host/ocohost/play/replay.h"
#include "host/ocohost/reports/summary.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

struct ConditionSet::Slot {
  Session session;
  hostkit::KitRuleHost host;
  std::unique_ptr<Timeline> timeline;
  std::unique_ptr<Workstation> workstation;
  std::unique_ptr<Replay> replay;
  bool bPlaying = false;
};

namespace {

void TakeCondition(const SessionCondition& condition, Session* pOne) {
  pOne->strTitle = condition.strName;
  pOne->order = condition.order;
  pOne->panel = condition.panel;
  pOne->confirm = condition.confirm;
}

// The session without its conditions, which a copy per condition would multiply: they are set
// aside for the copy and put back (one thread).
Session WithoutConditions(const Session& session) {
  Session& source = const_cast<Session&>(session);
  std::vector<SessionCondition> conditions;
  conditions.swap(source.conditions);
  Session copy = session;
  conditions.swap(source.conditions);
  return copy;
}

}  // namespace

Session ConditionSession(const Session& session, size_t nCondition) {
  Session one = WithoutConditions(session);
  TakeCondition(session.conditions[nCondition], &one);
  return one;
}

ConditionSet::ConditionSet(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog)
    : m_session(session), m_ticks(ticks), m_pLog(pLog), m_watchers(session.symbols.size()) {
  const Session base = WithoutConditions(session);
  for (size_t i = 0; i < session.conditions.size(); ++i) {
    auto slot = std::make_unique<Slot>();
    slot->session = base;
    TakeCondition(session.conditions[i], &slot->session);
    slot->host.Service().SetLog(m_pLog);
    slot->timeline = std::make_unique<Timeline>(slot->session);
    const Session& one = slot->session;
    int watched[] = {one.FindSymbol(hostkit::Bytes(one.order.m_strProdID)),
                     one.FindSymbol(hostkit::Bytes(one.order.m_strProdID2)), one.TriggerSymbol()};
    std::sort(std::begin(watched), std::end(watched));
    for (size_t k = 0; k < 3; ++k) {
      if (watched[k] >= 0 && (k == 0 || watched[k] != watched[k - 1])) {
        m_watchers[watched[k]].push_back(static_cast<int>(i));
      }
    }
    m_slots.push_back(std::move(slot));
  }
}

ConditionSet::~ConditionSet() {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    Slot& slot = *m_slots[i];
    slot.replay.reset();
    if (slot.workstation) {
      slot.workstation->Close();
      // Closing stops the watch for every rule; the ones still open may yet show a box.
      if (i + 1 < m_slots.size()) WatchMessageBoxes();
    }
    slot.host.Service().SetLog(nullptr);
  }
  StopWatchingMessageBoxes();
}

bool ConditionSet::Open(const std::string& strModulePath, std::string* pError) {
  for (auto& slot : m_slots) {
    slot->workstation = std::make_unique<Workstation>(slot->session, slot->host, *slot->timeline);
    if (!slot->workstation->Open(strModulePath, pError)) return false;
    slot->replay = std::make_unique<Replay>(slot->session, m_ticks, *slot->workstation, slot->host,
                                            *slot->timeline);
    // The task is made at once, and its panel let go: a thousand open panels would slow every
    // message loop of the ones still to fill.
    slot->bPlaying = slot->replay->Begin();
    slot->workstation->ReleaseRule();
  }
  return true;
}

int ConditionSet::Run(int nDrainSeconds) {
  for (const Tick& tick : m_ticks) {
    for (int nSlot : m_watchers[tick.nSymbol]) {
      Slot& slot = *m_slots[nSlot];
      if (slot.bPlaying) slot.bPlaying = slot.replay->Advance(tick);
    }
  }
  int nResult = 0;
  for (auto& slot : m_slots) {
    if (slot->replay->End(nDrainSeconds) != 0) nResult = 1;
  }
  return nResult;
}

const Session& ConditionSet::SessionOf(size_t i) const { return m_slots[i]->session; }

const Timeline& ConditionSet::TimelineOf(size_t i) const { return *m_slots[i]->timeline; }

ConditionTotals ConditionSet::Totals() const {
  ConditionTotals totals;
  for (const auto& slot : m_slots) {
    ++totals.nConditions;
    const Timeline& timeline = *slot->timeline;
    if (!timeline.Of(EventKind::FAILURE).empty() || !timeline.Of(EventKind::NO_TASK).empty()) {
      ++totals.nFailed;
    }
    const std::vector<const Event*> summaries = timeline.Of(EventKind::SUMMARY);
    if (summaries.empty() || !summaries.back()->pRun) continue;
    const RunSummary& run = *summaries.back()->pRun;
    if (run.bFired) {
      ++totals.nFired;
      ++(run.nSide == 1 ? totals.nFiredPrice1 : totals.nFiredPrice2);
    }
    totals.nOrders += run.nOrders;
    totals.nLots += run.nLots;
    totals.nFilledLots += run.nFilledLots;
    totals.fPnL += run.fPnL;
  }
  return totals;
}

void ConditionSet::WriteText(std::ostream& out) const {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    out << "== " << m_slots[i]->session.strTitle << "\n";
    m_slots[i]->timeline->WriteText(out);
  }
  const ConditionTotals t = Totals();
  char sz[64];
  snprintf(sz, sizeof sz, "%.2f", t.fPnL);
  out << "== totals: " << t.nConditions << " conditions, " << t.nFired << " fired ("
      << t.nFiredPrice1 << " on Price 1, " << t.nFiredPrice2 << " on Price 2)";
  if (t.nFailed > 0) out << ", " << t.nFailed << " failed";
  out << "; " << t.nOrders << (t.nOrders == 1 ? " order, " : " orders, ") << t.nLots
      << (t.nLots == 1 ? " lot" : " lots") << " sent, " << t.nFilledLots << " filled; P&L " << sz
      << "\n";
}

void ConditionSet::WriteJson(std::ostream& out) const {
  // Ordered as one condition's document is, so that a reader of either finds the keys alike.
  using Json = nlohmann::ordered_json;
  Json conditions = Json::array();
  Json version = 1;
  for (const auto& slot : m_slots) {
    std::ostringstream text;
    slot->timeline->WriteJson(text, m_ticks);
    const Json doc = Json::parse(text.str());
    version = doc["schema_version"];
    Json one = {{"name", slot->session.strTitle}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "schema_version" && it.key() != "session" && it.key() != "title" &&
          it.key() != "ticks") {
        one[it.key()] = it.value();
      }
    }
    conditions.push_back(std::move(one));
  }
  const ConditionTotals t = Totals();
  Json totals = {{"conditions", t.nConditions},
                 {"fired", t.nFired},
                 {"fired_price1", t.nFiredPrice1},
                 {"fired_price2", t.nFiredPrice2},
                 {"failed", t.nFailed},
                 {"orders", t.nOrders},
                 {"lots", t.nLots},
                 {"filled_lots", t.nFilledLots},
                 // Rounded as each condition's pnl is: a sum of doubles carries noise.
                 {"pnl", std::round(t.fPnL * 1e8) / 1e8}};
  Json doc = {{"schema_version", version},   {"session", m_session.strFile},
              {"title", m_session.strTitle}, {"ticks", m_ticks.size()},
              {"conditions", conditions},    {"totals", totals}};
  out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

void ConditionSet::WriteSvg(std::ostream& out) const {
  std::vector<std::string> charts;
  std::vector<int> tops;
  int nWidth = 0, nHeight = 0;
  for (const auto& slot : m_slots) {
    std::ostringstream text;
    slot->timeline->WriteSvg(text, m_ticks);
    std::string str = text.str();
    const size_t nRoot = str.find("<svg");
    if (nRoot == std::string::npos) continue;
    str.erase(0, nRoot);
    const std::string strTag = str.substr(0, str.find('>'));
    auto attribute = [&](const std::string& strName) {
      const size_t at = strTag.find(" " + strName + "=\"");
      return at == std::string::npos ? 0 : atoi(strTag.c_str() + at + strName.size() + 3);
    };
    tops.push_back(nHeight);
    nWidth = std::max(nWidth, attribute("width"));
    nHeight += attribute("height");
    charts.push_back(std::move(str));
  }
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << nWidth << "\" height=\"" << nHeight
      << "\">\n";
  for (size_t i = 0; i < charts.size(); ++i) {
    out << "<svg y=\"" << tops[i] << "\"" << charts[i].substr(4);
    if (charts[i].back() != '\n') out << "\n";
  }
  out << "</svg>\n";
}

void ConditionSet::WriteOrdersCsv(std::ostream& out) const {
  bool bHeader = true;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const std::vector<const Event*> summaries = m_slots[i]->timeline->Of(EventKind::SUMMARY);
    if (summaries.empty() || !summaries.back()->pRun) continue;
    std::ostringstream text;
    ocohost::WriteOrdersCsv(text, m_slots[i]->session, *summaries.back()->pRun);
    std::istringstream lines(text.str());
    std::string strLine;
    for (bool bFirst = true; std::getline(lines, strLine); bFirst = false) {
      if (!bFirst) {
        out << i + 1 << "," << strLine << "\n";
      } else if (bHeader) {
        out << "condition," << strLine << "\n";
        bHeader = false;
      }
    }
  }
}

int PlayConditions(const Session& session, const std::vector<Tick>& ticks, IHostLog* pLog,
                   const std::string& strModulePath, const ConditionOutputs& outputs,
                   std::ostream* pOut, std::ostream& err) {
  if (pOut != nullptr) {
    *pOut << "ocohost: " << (session.strTitle.empty() ? session.strFile : session.strTitle) << "\n"
          << "  session " << session.strFile << ", " << session.conditions.size() << " conditions, "
          << ticks.size() << " ticks from " << SessionTime(ticks.front().t, true) << " to "
          << SessionTime(ticks.back().t, true) << "\n";
  }
  AfxSetClockOverride(ticks.front().t);
  int nResult = 1;
  {
    ConditionSet set(session, ticks, pLog);
    std::string strError;
    if (!set.Open(strModulePath, &strError)) {
      err << "ocohost: " << strError << "\n";
      AfxClearClockOverride();
      return 1;
    }
    nResult = set.Run();
    AfxClearClockOverride();
    if (pOut != nullptr) set.WriteText(*pOut);
    const std::pair<const std::string*, void (ConditionSet::*)(std::ostream&) const> files[] = {
        {&outputs.strJson, &ConditionSet::WriteJson},
        {&outputs.strSvg, &ConditionSet::WriteSvg},
        {&outputs.strOrdersCsv, &ConditionSet::WriteOrdersCsv}};
    for (const auto& file : files) {
      if (file.first->empty()) continue;
      if (!WriteOutputFile(*file.first, err,
                           [&](std::ostream& stream) { (set.*file.second)(stream); })) {
        return 2;
      }
    }
    for (size_t i = 0; i < set.Count(); ++i) {
      for (const Event* pWarning : set.TimelineOf(i).Of(EventKind::WARNING)) {
        err << "ocohost: warning: " << set.SessionOf(i).strTitle << ": " << pWarning->strText
            << "\n";
      }
    }
  }
  if (nResult != 0) err << "ocohost: a condition ended with an error (see its timeline)\n";
  return nResult;
}

}  // namespace ocohost
