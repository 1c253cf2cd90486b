// The task store's records as text: what the folder was played against, and each condition's
// task with the numbers a resume needs, its progress string's bytes last.
#include <stdio.h>
#include <stdlib.h>

#include "host/ocohost/os/content_hash.h"
#include "host/ocohost/state/state_store.h"

namespace ocohost {

namespace {

// The line at *pnAt without its end; false at the end of the text.
bool NextLine(const std::string& strContent, size_t* pnAt, std::string* pLine) {
  // A last piece without '\n' is no line: *pnAt then stays where it is, so a record cut off in the
  // middle reads as ended early.
  const size_t nEnd = strContent.find('\n', *pnAt);
  if (nEnd == std::string::npos) return false;
  *pLine = strContent.substr(*pnAt, nEnd - *pnAt);
  *pnAt = nEnd + 1;
  return true;
}

std::string Stamp(const FileStamp& file) {
  return file.strRole + " file " + file.strPath + " (" + std::to_string(file.nSize) +
         " bytes, content " + HashText(file.nHash) + ")";
}

}  // namespace

// Three head lines, then one line per file. The head takes at most 108 characters even with each
// number at its full width of 20.
std::string FormatPlayed(const PlayedAgainst& played) {
  char sz[160];
  snprintf(sz, sizeof sz, "played\nconditions %llu\nticks %llu %lld %lld\n",
           static_cast<unsigned long long>(played.nConditions),
           static_cast<unsigned long long>(played.nTicks),
           static_cast<long long>(played.tFirstTick), static_cast<long long>(played.tLastTick));
  std::string str = sz;
  for (const FileStamp& file : played.files) {
    snprintf(sz, sizeof sz, "file %s %llu %s ", file.strRole.c_str(),
             static_cast<unsigned long long>(file.nSize), HashText(file.nHash).c_str());
    // The path is joined outside the buffer, so its length has no bound here, and it comes last
    // because it may hold spaces.
    str += sz + file.strPath + "\n";
  }
  return str;
}

// Reads what FormatPlayed wrote. A bad head leaves *pPlayed as it was, a bad file line leaves it
// partly filled, so its content counts only after true.
bool ParsePlayed(const std::string& strPayload, PlayedAgainst* pPlayed) {
  size_t nAt = 0;
  std::string strLine;
  unsigned long long nConditions = 0, nTicks = 0;
  long long tFirst = 0, tLast = 0;
  // The || chain keeps the order: each NextLine runs only when the check of the line before it
  // held.
  if (!NextLine(strPayload, &nAt, &strLine) || strLine != "played" ||
      !NextLine(strPayload, &nAt, &strLine) ||
      sscanf(strLine.c_str(), "conditions %llu", &nConditions) != 1 ||
      !NextLine(strPayload, &nAt, &strLine) ||
      sscanf(strLine.c_str(), "ticks %llu %lld %lld", &nTicks, &tFirst, &tLast) != 3) {
    return false;
  }
  pPlayed->nConditions = static_cast<size_t>(nConditions);
  pPlayed->nTicks = static_cast<size_t>(nTicks);
  pPlayed->tFirstTick = tFirst;
  pPlayed->tLastTick = tLast;
  pPlayed->files.clear();
  while (NextLine(strPayload, &nAt, &strLine)) {
    char szRole[16] = {};
    unsigned long long nSize = 0;
    char szHash[17] = {};
    int nUsed = 0;
    // %n stores how many characters were read and does not count in the result, hence 3 and the
    // check of nUsed. In "file x 120 00000000000000ff a b.csv" it gives 28, and the text from
    // there, "a b.csv", is the path with its space.
    if (sscanf(strLine.c_str(), "file %15s %llu %16s %n", szRole, &nSize, szHash, &nUsed) != 3 ||
        nUsed == 0) {
      return false;
    }
    FileStamp file;
    file.strRole = szRole;
    file.nSize = nSize;
    file.nHash = strtoull(szHash, nullptr, 16);
    file.strPath = strLine.substr(static_cast<size_t>(nUsed));
    pPlayed->files.push_back(file);
  }
  // Text after the last '\n' makes the record invalid.
  return nAt == strPayload.size();
}

// Gives "" when both are the same, else the first difference in words: the files one by one, then
// their number, then the ticks. Paths are not compared, so a moved file with the same role, size
// and hash is the same file.
std::string PlayedDifference(const PlayedAgainst& then, const PlayedAgainst& now) {
  const size_t nCommon = std::min(then.files.size(), now.files.size());
  for (size_t i = 0; i < nCommon; ++i) {
    const FileStamp& a = then.files[i];
    const FileStamp& b = now.files[i];
    if (a.strRole == b.strRole && a.nSize == b.nSize && a.nHash == b.nHash) continue;
    return "it was played against the " + Stamp(a) + ", and the " + Stamp(b) + " differs";
  }
  // One file of the list is not counted as a tick file. An empty list is handled apart because 0 -
  // 1 would wrap around in size_t.
  auto count = [](const PlayedAgainst& played) {
    return std::to_string(played.files.empty() ? 0 : played.files.size() - 1);
  };
  if (then.files.size() != now.files.size()) {
    return "it was played against " + count(then) + " tick files, not " + count(now);
  }
  if (then.nTicks != now.nTicks || then.tFirstTick != now.tFirstTick ||
      then.tLastTick != now.tLastTick || then.nConditions != now.nConditions) {
    return "it was played over other ticks (" + std::to_string(then.nTicks) + " then, " +
           std::to_string(now.nTicks) + " now)";
  }
  return "";
}

// The lines stand in the order ParseTask expects. "-" stands for an empty guid or batch and for a
// missing firing or answer, since a %s read needs at least one character.
std::string FormatTask(size_t nCondition, const StoredTask& task) {
  char sz[512];
  snprintf(sz, sizeof sz,
           "condition %llu\nguid %s\nstatus %d\nnow %lld\nnext_tick %llu\nnext_pass %lld\n"
           "made %lld\njournaled %llu\n",
           static_cast<unsigned long long>(nCondition),
           task.strGuid.empty() ? "-" : task.strGuid.c_str(), task.nStatus,
           static_cast<long long>(task.tNow), static_cast<unsigned long long>(task.nNextTick),
           static_cast<long long>(task.tNextPass), static_cast<long long>(task.tMade),
           static_cast<unsigned long long>(task.nJournaled));
  std::string str = sz;
  if (task.fired) {
    // 17 significant digits bring a double back unchanged: 0.1 is written as 0.10000000000000001.
    snprintf(sz, sizeof sz, "fired %lld %d %.17g %d %s\n", static_cast<long long>(task.fired->t),
             task.fired->nSide, task.fired->fPrice, task.fired->nSendMode,
             task.fired->strBatch.empty() ? "-" : task.fired->strBatch.c_str());
    str += sz;
  } else {
    str += "fired -\n";
  }
  if (task.answer) {
    snprintf(sz, sizeof sz, "answer %lld %d\n", static_cast<long long>(task.answer->t),
             task.answer->bAccepted ? 1 : 0);
    str += sz;
  } else {
    str += "answer -\n";
  }
  // The string may hold line ends and zero bytes, so it is added raw and nothing can follow it.
  return str + "param\n" + task.strParam;
}

// On false, *pnCondition and parts of *pTask may be set already, so both count only after true.
bool ParseTask(const std::string& strPayload, size_t* pnCondition, StoredTask* pTask) {
  size_t nAt = 0;
  std::string strLine;
  unsigned long long nCondition = 0;
  char szGuid[80] = {};
  if (!NextLine(strPayload, &nAt, &strLine) ||
      sscanf(strLine.c_str(), "condition %llu", &nCondition) != 1 ||
      !NextLine(strPayload, &nAt, &strLine) || sscanf(strLine.c_str(), "guid %79s", szGuid) != 1) {
    return false;
  }
  *pnCondition = static_cast<size_t>(nCondition);
  pTask->strGuid = std::string(szGuid) == "-" ? "" : szGuid;
  long long arrValues[6] = {};
  // The label is part of each format, so a line with another label or out of order converts
  // nothing and fails.
  const char* const arrNames[6] = {"status %lld",    "now %lld",  "next_tick %lld",
                                   "next_pass %lld", "made %lld", "journaled %lld"};
  for (int i = 0; i < 6; ++i) {
    if (!NextLine(strPayload, &nAt, &strLine) ||
        sscanf(strLine.c_str(), arrNames[i], &arrValues[i]) != 1) {
      return false;
    }
  }
  // These two become size_t below, where -1 would turn into the largest value.
  if (arrValues[2] < 0 || arrValues[5] < 0) return false;
  pTask->nStatus = static_cast<int>(arrValues[0]);
  pTask->tNow = arrValues[1];
  pTask->nNextTick = static_cast<size_t>(arrValues[2]);
  pTask->tNextPass = arrValues[3];
  pTask->tMade = arrValues[4];
  pTask->nJournaled = static_cast<size_t>(arrValues[5]);
  // A reused *pTask must not keep the firing or answer of an earlier record.
  pTask->fired.reset();
  pTask->answer.reset();
  if (!NextLine(strPayload, &nAt, &strLine)) return false;
  if (strLine != "fired -") {
    long long t = 0;
    StoredFiring fired;
    char szBatch[128] = {};
    if (sscanf(strLine.c_str(), "fired %lld %d %lf %d %127s", &t, &fired.nSide, &fired.fPrice,
               &fired.nSendMode, szBatch) != 5) {
      return false;
    }
    fired.t = t;
    fired.strBatch = std::string(szBatch) == "-" ? "" : szBatch;
    pTask->fired = fired;
  }
  if (!NextLine(strPayload, &nAt, &strLine)) return false;
  if (strLine != "answer -") {
    long long t = 0;
    int nAccepted = 0;
    if (sscanf(strLine.c_str(), "answer %lld %d", &t, &nAccepted) != 2) return false;
    pTask->answer = StoredAnswer{t, nAccepted != 0};
  }
  if (!NextLine(strPayload, &nAt, &strLine) || strLine != "param") return false;
  pTask->strParam = strPayload.substr(nAt);
  return true;
}

}  // namespace ocohost
