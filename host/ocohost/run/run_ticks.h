// The ticks of a run as it reads them. They are never held whole: the play takes them as they are
// read. A run that prints as it goes (its header names the count and the span), keeps a log or a
// --state folder, or draws a progress bar reads its files first in a pass of its own, so that a
// bad row is refused before anything is played and the --state folder records their hashes; a
// --quiet run reads them once. A pipe or standard input ("-") is read once, as it comes.
#ifndef HOST_OCOHOST_RUN_RUN_TICKS_H_
#define HOST_OCOHOST_RUN_RUN_TICKS_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/ocohost/inputs/session.h"
#include "host/ocohost/inputs/ticks.h"
#include "host/ocohost/play/play_condition.h"

namespace ocohost {

struct RunTicks {
  const Session* pSession = nullptr;
  std::vector<std::string> paths;
  TickOptions options;
  bool bStreamed = false;  // a pipe or standard input among the paths
  bool bOutlined = false;  // the first pass read them whole
  size_t nTicks = 0;       // when outlined
  Tick first{};
  Tick last{};
  std::vector<TickFileHash> hashes;  // when outlined for --state

  // Whether the times need their dates: the ticks span days, or it is not known yet.
  bool SpansDays() const { return !bOutlined || first.nDate != last.nDate; }
  // The play's reading of them; every tick appended to *pKeep as well when it is not null.
  TickInput Input(std::vector<Tick>* pKeep) const;
  // Where a resumed replay goes on, found by reading the files again.
  TickSeek Seek() const;
  // "N ticks from A to B" of the header; for a stream, where they come from.
  std::string Described() const;
};

// The paths and options of a run's ticks, and the first pass when bFirstPass (hashes taken when
// bHash). False with the message on err when they cannot be read or hold a bad row.
bool PrepareTicks(const Session& session, const std::vector<std::string>& paths,
                  const TickOptions& options, bool bFirstPass, bool bHash, RunTicks* pTicks,
                  std::ostream& err);

}  // namespace ocohost

#endif  // HOST_OCOHOST_RUN_RUN_TICKS_H_
