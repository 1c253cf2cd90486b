// One condition played whole: the GUIDs seeded when asked, the framework's clock pinned to the
// first tick, the plug-in loaded in a fresh workstation, the replay run and the module let go.
// A run of one session, the sweep's runs and the tests play through here; a session of several
// conditions plays them together (ConditionSet) through PlayConditionSet, under the same guard.
//
// One thread, like the replay.
#ifndef HOST_OCOHOST_PLAY_PLAY_CONDITION_H_
#define HOST_OCOHOST_PLAY_PLAY_CONDITION_H_

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/kit/host_objects.h"
#include "host/ocohost/events/timeline.h"
#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/play/conditions.h"
#include "host/ocohost/play/replay.h"
#include "platform/afx/afx.h"

namespace ocohost {

// Pins the framework's clock to a moment for as long as it lives, and clears the pin when it
// goes, whichever way the scope is left. The replay moves the pin on as it plays.
class ScopedClock {
 public:
  explicit ScopedClock(__time64_t t) { AfxSetClockOverride(t); }
  ~ScopedClock() { AfxClearClockOverride(); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

// How a play went: played (see PlayEnd), or never started because the plug-in (or the seeded
// GUIDs) could not be had, with the reason.
struct PlayResult {
  bool bStarted = false;
  PlayEnd eEnd = PlayEnd::kPluginFailed;
  std::string strError;  // when !bStarted
  // The ticks stopped coming with an error (a row refused as it was read): the play ended there.
  bool bInputFailed = false;
  InputError inputError;
};

// Where a play's ticks come from: handed to sink in order as they are read; false with *pError
// when the input failed (the ticks before it were handed over).
using TickInput = std::function<bool(TickSink& sink, InputError* pError)>;

// The input of ticks already in memory.
TickInput ArrayInput(const std::vector<Tick>& ticks);

// What a play of one condition runs against: the module, the GUIDs' seed, the replay's options.
struct PlayRequest {
  std::string strModulePath;
  std::optional<uint64_t> nSeed;  // the GUIDs from this seed; none: the platform's
  ReplayOptions replay;
};

// Plays session on ticks against the module of request in a fresh workstation on host, the
// events on timeline. Returns how it went; when it never started the timeline holds what the
// workstation told before it gave up. The registry must hold the session's symbols. The clock
// override is cleared on return.
PlayResult PlayCondition(const Session& session, const TickInput& ticks, const PlayRequest& request,
                         hostkit::KitRuleHost& host, Timeline& timeline);
PlayResult PlayCondition(const Session& session, const std::vector<Tick>& ticks,
                         const PlayRequest& request, hostkit::KitRuleHost& host,
                         Timeline& timeline);

// Opens every condition of set against strModulePath at the first tick (resumed from pDurable's
// store when it holds them; pDurable may be null, seek finds where they go on) and plays them to
// their end on one clock. Returns how it went; the clock override is cleared on return, set is
// left for its reports.
PlayResult PlayConditionSet(ConditionSet& set, const TickInput& ticks,
                            const std::string& strModulePath, DurableState* pDurable,
                            TickSeek seek = TickSeek());

}  // namespace ocohost

#endif  // HOST_OCOHOST_PLAY_PLAY_CONDITION_H_
