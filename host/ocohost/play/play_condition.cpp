/*
 * Plays one session, or a set of conditions, from an input of ticks to the end and reports how it
 * went. The input pushes its ticks into OpenAtFirstTick, which pins the clock and opens the
 * plug-in on the first one, then passes them on to the replay or the set. If nothing was opened
 * the play counts as never started; an input that fails later halts the play, which is still ended
 * and summarized.
 */
#include "host/ocohost/play/play_condition.h"

#include "host/ocohost/os/seeded_guids.h"
#include "host/ocohost/play/workstation.h"

namespace ocohost {

namespace {

// Opens what a play needs at the first tick's moment (the clock pinned there), then hands every
// tick on; a play that could not be opened stops the reading.
class OpenAtFirstTick : public TickSink {
 public:
  OpenAtFirstTick(std::function<bool(const Tick&)> open, TickSink& next)
      : m_open(std::move(open)), m_next(next) {}

  bool Take(const Tick* pTicks, size_t nTicks) override {
    if (!m_bOpened) {
      if (nTicks == 0) return true;
      // The clock is pinned before the open, so that whatever the plug-in does while loading
      // already sees the first tick's moment. The optional holds the pin until this sink is
      // destroyed, after a failed open too.
      m_clock.emplace(pTicks[0].t);
      if (!m_open(pTicks[0])) return false;
      m_bOpened = true;
    }
    return m_next.Take(pTicks, nTicks);
  }
  bool Opened() const { return m_bOpened; }

 private:
  std::function<bool(const Tick&)> m_open;
  TickSink& m_next;
  std::optional<ScopedClock> m_clock;
  bool m_bOpened = false;
};

// Reads the input through sink; the input's failure, if any, into *pResult.
void ReadInput(const TickInput& ticks, TickSink& sink, PlayResult* pResult) {
  InputError error;
  if (!ticks(sink, &error)) {
    pResult->bInputFailed = true;
    pResult->inputError = error;
  }
}

}  // namespace

TickInput ArrayInput(const std::vector<Tick>& ticks) {
  // The ticks are held by reference, so the vector must outlive the returned input. A sink that
  // stops early is not an input failure, hence true either way.
  return [&ticks](TickSink& sink, InputError*) {
    if (!ticks.empty()) sink.Take(ticks.data(), ticks.size());
    return true;
  };
}

PlayResult PlayCondition(const Session& session, const TickInput& ticks, const PlayRequest& request,
                         hostkit::KitRuleHost& host, Timeline& timeline) {
  PlayResult result;
  SeededGuids guids;
  if (request.nSeed && !guids.Start(*request.nSeed, &result.strError)) return result;
  Workstation workstation(session, host, timeline);
  Replay replay(session, workstation, host, timeline);
  replay.Prepare(request.replay);
  OpenAtFirstTick opener(
      [&](const Tick&) { return workstation.Open(request.strModulePath, &result.strError); },
      replay);
  ReadInput(ticks, opener, &result);
  // Also the way out when the input gave no tick at all: no open was tried then.
  if (!opener.Opened()) return result;
  if (result.bInputFailed) replay.Halt();
  result.eEnd = replay.End(request.replay.nDrainSeconds);
  result.bStarted = true;
  workstation.Close();
  return result;
}

PlayResult PlayCondition(const Session& session, const std::vector<Tick>& ticks,
                         const PlayRequest& request, hostkit::KitRuleHost& host,
                         Timeline& timeline) {
  return PlayCondition(session, ArrayInput(ticks), request, host, timeline);
}

PlayResult PlayConditionSet(ConditionSet& set, const TickInput& ticks,
                            const std::string& strModulePath, DurableState* pDurable,
                            TickSeek seek) {
  PlayResult result;
  OpenAtFirstTick opener(
      [&](const Tick& first) {
        return set.Open(strModulePath, first, &result.strError, pDurable, seek);
      },
      set);
  ReadInput(ticks, opener, &result);
  if (!opener.Opened()) return result;
  if (result.bInputFailed) set.Halt();
  result.eEnd = set.Finish();
  result.bStarted = true;
  return result;
}

}  // namespace ocohost
