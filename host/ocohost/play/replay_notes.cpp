// What a replay tells beside its events: a warning for each of the session's moments that never
// came, and the progress bar.
#include <string>

#include "host/ocohost/play/replay.h"

namespace ocohost {

// Explains at the end of a play why a restart or confirmation of the session did not come about,
// and draws the bar that shows how far the ticks have got. The reasons are worked out from what
// the play left behind: the restart flags and moments, the count of sends and the events on the
// timeline. Each warning is stamped with the replay's current moment.
void Replay::WarnOfWhatNeverHappened() {
  auto warn = [&](std::string strText) {
    Event event{EventKind::WARNING};
    event.t = m_tNow;
    event.strText = std::move(strText);
    m_timeline.Add(std::move(event));
  };
  for (size_t i = 0; i < m_session.restarts.size(); ++i) {
    if (m_restartDone[i]) continue;
    const SessionRestart& restart = m_session.restarts[i];
    std::string str = "restart[" + std::to_string(i + 1) + "] (line " +
                      std::to_string(restart.nLine) + ") never happened: ";
    // Tested before kNever, because m_restartAt holds -1 for a restart after sends too and would
    // wrongly give the clock's range as the reason.
    if (restart.nAfterSends > 0) {
      str += "after_sends = " + std::to_string(restart.nAfterSends) + ", but the plug-in sent " +
             std::to_string(m_nSendCalls) + (m_nSendCalls == 1 ? " time" : " times");
    } else if (m_restartAt[i] == kNever) {
      str += "its moment is outside the clock's range";
    } else {
      str += "its moment " + SessionTime(m_restartAt[i], true) + " comes after the session's end";
    }
    warn(str);
  }
  if (m_session.confirm && m_timeline.Of(EventKind::CONFIRM).empty()) {
    std::string str =
        "confirm (line " + std::to_string(m_session.confirm->nLine) + ") never happened: ";
    // The reasons are tried in the order a confirmation comes about: no firing, then a firing
    // whose mode was not 2, the one that asks. What remains is an answer due too late.
    const std::vector<const Event*> fired = m_timeline.Of(EventKind::FIRED);
    if (fired.empty()) {
      str += "the condition never fired";
    } else if (fired.front()->nSendMode != 2) {
      str += "the condition sent at once, without asking";
    } else {
      str += "the answer, " + std::to_string(m_session.confirm->nAfter) +
             " s after the question, comes after the session's end";
    }
    warn(str);
  }
}

void Replay::DrawProgress(size_t nDone, bool bForce) {
  // Needs a total above 0. The division rounds down, so 2 of 3 ticks give 66, and ticks within the
  // same percent return without writing.
  const int nPercent = static_cast<int>(nDone * 100 / m_nTotalTicks);
  if (nPercent == m_nProgressShown && !bForce) return;
  m_nProgressShown = nPercent;
  if (bForce) {
    *m_pProgress << "\r" << std::string(60, ' ') << "\r";
  } else {
    char bar[41];
    const int nFull = nPercent * 40 / 100;
    for (int i = 0; i < 40; ++i) bar[i] = i < nFull ? '#' : '.';
    bar[40] = 0;
    *m_pProgress << "\r[" << bar << "] " << nPercent << "% of " << m_nTotalTicks << " ticks";
  }
  m_pProgress->flush();
}

}  // namespace ocohost
