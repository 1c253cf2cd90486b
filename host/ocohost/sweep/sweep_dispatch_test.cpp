// The dispatch of a sweep's runs, with the workers played here: rows in run order whatever order
// they come in, a slow worker given fewer runs, what is held bounded, and a worker lost with runs
// in hand ending the talk instead of leaving the others waiting.
#include "host/ocohost/sweep/sweep_dispatch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/ocohost/sweep/sweep_table.h"

namespace ocohost {
namespace {

// Workers played by hand: what each was fed, and whether its stdin is still open.
struct Workers {
  Workers(Dispatch& dispatch, size_t nCount) : d(dispatch), queued(nCount), open(nCount, true) {}
  void FeedAll() {
    for (size_t i = 0; i < queued.size(); ++i) {
      std::string strText;
      if (!open[i]) continue;
      open[i] = d.Feed(i, &strText);
      for (size_t at = 0, eol; (eol = strText.find('\n', at)) != std::string::npos; at = eol + 1) {
        queued[i].push_back(atoll(strText.substr(at, eol - at).c_str()));
      }
    }
  }
  // Worker i plays the first run it holds, as run nFirst + index * nEvery of the sweep.
  void Play(size_t i, const Share& share) {
    const long long nIndex = queued[i].front();
    queued[i].pop_front();
    d.Line(i, std::to_string(share.Run(nIndex)) + std::string(kColumnCount - 1, ','));
    ++played[i];
  }

  Dispatch& d;
  std::vector<std::deque<long long>> queued;
  std::vector<bool> open;
  std::map<size_t, long long> played;
};

std::string RowOf(long long nRun) {
  return std::to_string(nRun) + std::string(kColumnCount - 1, ',');
}

TEST(DispatchTest, RowsInRunOrderAndASlowWorkerHoldsBackOnlyItsOwn) {
  Share share;  // the second of three shards
  share.nFirst = 1;
  share.nEvery = 3;
  share.nCount = 3000;
  std::vector<std::string> rows;
  Dispatch dispatch(share, 4, [&](const std::string& strRow) { rows.push_back(strRow); });
  Workers workers(dispatch, 4);
  std::mt19937 random(7);
  long long nMostHeld = 0;
  workers.FeedAll();
  for (;;) {
    // Worker 0 plays at a tenth of the others' pace.
    std::vector<size_t> ready;
    for (size_t i = 0; i < 4; ++i) {
      for (int k = 0; k < (i == 0 ? 1 : 10) && !workers.queued[i].empty(); ++k) ready.push_back(i);
    }
    if (ready.empty()) break;
    workers.Play(ready[random() % ready.size()], share);
    nMostHeld = std::max(nMostHeld, dispatch.Held());
    workers.FeedAll();
  }
  ASSERT_EQ(rows.size(), 3000u);
  for (long long k = 0; k < 3000; ++k) ASSERT_EQ(rows[k], RowOf(share.Run(k)));
  EXPECT_EQ(workers.open, std::vector<bool>(4, false));
  EXPECT_LT(workers.played[0] * 2, workers.played[1]);
  EXPECT_LE(nMostHeld, 256 * 4);
}

TEST(DispatchTest, LinesThatAreNoRowOfTheShardAreDropped) {
  Share share;
  share.nCount = 3;
  std::vector<std::string> rows;
  Dispatch dispatch(share, 1, [&](const std::string& strRow) { rows.push_back(strRow); });
  std::string strText;
  ASSERT_TRUE(dispatch.Feed(0, &strText));
  for (const std::string& strLine : {std::string("ocohost: a message"), RowOf(1), RowOf(7),
                                     RowOf(0) + ",", RowOf(0), RowOf(0), RowOf(2)}) {
    dispatch.Line(0, strLine);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{RowOf(0), RowOf(1), RowOf(2)}));
  EXPECT_EQ(dispatch.Written(), 3);
}

// Worker 0 dies with runs in hand: the others go on as far as the window lets them, and are then
// told no more, so that every worker ends.
TEST(DispatchTest, AWorkerLostWithRunsInHandEndsTheTalk) {
  Share share;
  share.nCount = 100000;
  std::vector<std::string> rows;
  Dispatch dispatch(share, 3, [&](const std::string& strRow) { rows.push_back(strRow); });
  Workers workers(dispatch, 3);
  workers.FeedAll();
  ASSERT_FALSE(workers.queued[0].empty());
  dispatch.Ended(0);
  workers.open[0] = false;
  for (int nSteps = 0; nSteps < 10000; ++nSteps) {
    const size_t i = workers.queued[1].empty() ? 2 : 1;
    if (workers.queued[i].empty()) break;
    workers.Play(i, share);
    workers.FeedAll();
  }
  EXPECT_EQ(workers.open, std::vector<bool>(3, false));
  EXPECT_TRUE(workers.queued[1].empty() && workers.queued[2].empty());
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(dispatch.Held(), 256 * 3 - static_cast<long long>(workers.queued[0].size()));
}

}  // namespace
}  // namespace ocohost
