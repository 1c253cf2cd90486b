#include "host/ocohost/run/run_ticks.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "host/ocohost/events/event.h"

namespace ocohost {

namespace {

// Keeps the count, the first and the last tick.
class OutlineSink : public TickSink {
 public:
  explicit OutlineSink(RunTicks* pTicks) : m_ticks(*pTicks) {}
  bool Take(const Tick* pTicks, size_t nTicks) override {
    if (nTicks == 0) return true;
    if (m_ticks.nTicks == 0) m_ticks.first = pTicks[0];
    m_ticks.last = pTicks[nTicks - 1];
    m_ticks.nTicks += nTicks;
    return true;
  }

 private:
  RunTicks& m_ticks;
};

// Hands every tick on, appending it to *pKeep too.
class KeepingSink : public TickSink {
 public:
  KeepingSink(TickSink& next, std::vector<Tick>* pKeep) : m_next(next), m_keep(*pKeep) {}
  bool Take(const Tick* pTicks, size_t nTicks) override {
    m_keep.insert(m_keep.end(), pTicks, pTicks + nTicks);
    return m_next.Take(pTicks, nTicks);
  }

 private:
  TickSink& m_next;
  std::vector<Tick>& m_keep;
};

// The index of the first tick whose moment is not before t: the count read when there is none.
class SeekSink : public TickSink {
 public:
  explicit SeekSink(__time64_t t) : m_t(t) {}
  bool Take(const Tick* pTicks, size_t nTicks) override {
    for (size_t k = 0; k < nTicks; ++k, ++m_nSeen) {
      if (pTicks[k].t >= m_t) return false;
    }
    return true;
  }
  size_t Index() const { return m_nSeen; }

 private:
  __time64_t m_t;
  size_t m_nSeen = 0;
};

}  // namespace

TickInput RunTicks::Input(std::vector<Tick>* pKeep) const {
  return [this, pKeep](TickSink& sink, InputError* pError) {
    if (pKeep == nullptr) return StreamTicks(*pSession, paths, options, sink, pError);
    KeepingSink keeping(sink, pKeep);
    return StreamTicks(*pSession, paths, options, keeping, pError);
  };
}

TickSeek RunTicks::Seek() const {
  // Times never go back, so the answer is the later of nFrom and the first tick at t: read once
  // for the moment every resumed condition of a run goes on from.
  auto found = std::make_shared<std::optional<std::pair<__time64_t, size_t>>>();
  return [this, found](size_t nFrom, __time64_t t) {
    if (!*found || (*found)->first != t) {
      SeekSink seek(t);
      InputError error;
      TickOptions quiet = options;
      quiet.pWarnings = nullptr;
      quiet.pHashes = nullptr;
      StreamTicks(*pSession, paths, quiet, seek, &error);
      *found = std::make_pair(t, seek.Index());
    }
    return std::max(nFrom, (*found)->second);
  };
}

std::string RunTicks::Described() const {
  if (!bOutlined) {
    std::string strFrom;
    for (const std::string& strPath : paths) {
      if (!strFrom.empty()) strFrom += ", ";
      strFrom += TickPathName(strPath);
    }
    return "ticks as they come from " + strFrom;
  }
  return std::to_string(nTicks) + " ticks from " + SessionTime(first.t, true) + " to " +
         SessionTime(last.t, true);
}

bool PrepareTicks(const Session& session, const std::vector<std::string>& paths,
                  const TickOptions& options, bool bFirstPass, bool bHash, RunTicks* pTicks,
                  std::ostream& err) {
  RunTicks& ticks = *pTicks;
  ticks.pSession = &session;
  ticks.paths = paths;
  ticks.options = options;
  ticks.options.pHashes = nullptr;
  for (const std::string& strPath : paths)
    ticks.bStreamed = ticks.bStreamed || IsStreamedInput(strPath);
  if (!bFirstPass || ticks.bStreamed) return true;
  TickOptions first = options;
  first.pHashes = bHash ? &ticks.hashes : nullptr;
  OutlineSink outline(&ticks);
  InputError error;
  if (!StreamTicks(session, paths, first, outline, &error)) {
    err << error.Text() << "\n";
    return false;
  }
  ticks.bOutlined = true;
  // Told once, by the first pass.
  ticks.options.pWarnings = nullptr;
  return true;
}

}  // namespace ocohost
