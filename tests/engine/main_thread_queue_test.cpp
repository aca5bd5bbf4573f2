// The main-thread queue: work handed over from another thread runs at the start of the next
// frame, on the main thread, in the order it was posted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs posted work through a scene with one probe and reads the order of events from the journal.
// The constructor already steps one frame, which uses up the probe's wake and start, so a later
// frame adds just "P.update" to whatever the posted work notes. Posting only queues; the work runs
// inside Frame, on the thread that calls it.
class MainThreadQueueTest : public testing_support::EngineFixture {
 protected:
  MainThreadQueueTest() {
    Open("Play", [this](engine::Object& root) { AddProbe(root.AddChild("P"), "P"); });
    Frame();
  }
};

TEST_F(MainThreadQueueTest, WorkFromAnotherThreadRunsInTheNextStepOnTheMainThreadInPostOrder) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  bool postedOffTheMainThread = true;
  std::thread worker([&] {
    postedOffTheMainThread = !engine_.mainThread().OnMainThread();
    for (int i = 1; i <= 3; ++i) {
      // The loop counter is captured by value because the work runs long after the loop has ended.
      engine_.mainThread().Post([this, i, &ranOn] {
        ranOn.push_back(std::this_thread::get_id());
        journal_.Note("work " + std::to_string(i));
      });
    }
  });
  // Joining first makes sure the three posts are done, and makes the worker's write to the flag
  // visible here.
  worker.join();
  EXPECT_TRUE(postedOffTheMainThread);
  // Nothing ran at the time of posting, neither on the worker nor here.
  EXPECT_THAT(journal_.Take(), IsEmpty());

  // Drained before the frame's per-frame calls.
  EXPECT_THAT(Frame(), ElementsAre("work 1", "work 2", "work 3", "P.update"));
  EXPECT_THAT(ranOn, ElementsAre(mainThread, mainThread, mainThread));
  EXPECT_TRUE(engine_.mainThread().OnMainThread());
  EXPECT_THAT(Frame(), ElementsAre("P.update"));
}

TEST_F(MainThreadQueueTest, WorkPostedDuringADrainWaitsForTheNextDrain) {
  // The inner post happens while the queue is being drained. If a drain ran on until the queue was
  // empty, both notes would land in the first frame, and work that reposts itself would never let
  // the frame go on.
  engine_.mainThread().Post([this] {
    journal_.Note("first");
    engine_.mainThread().Post([this] { journal_.Note("posted by first"); });
  });
  EXPECT_THAT(Frame(), ElementsAre("first", "P.update"));
  EXPECT_THAT(Frame(), ElementsAre("posted by first", "P.update"));
  EXPECT_THAT(Frame(), ElementsAre("P.update"));
}

TEST_F(MainThreadQueueTest, WorkFromSeveralThreadsAllRunsOnceInEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 50;
  std::vector<std::vector<int>> seen(kThreads);
  {
    // Leaving this block joins the jthreads, so the 200 posts are in the queue before Frame drains
    // it.
    std::vector<std::jthread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([this, t, &seen] {
        for (int i = 0; i < kEach; ++i)
          engine_.mainThread().Post([&seen, t, i] { seen[t].push_back(i); });
      });
  }
  Frame();
  // Only the order within one thread is checked; how the threads interleave is left open. The
  // inner vectors need no lock, since they are filled during Frame on this thread.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), std::size_t{kEach}) << "thread " << t;
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i) << "thread " << t;
  }
}

}  // namespace
