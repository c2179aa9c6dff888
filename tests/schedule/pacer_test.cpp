// The 60 Hz schedule Flip keeps: waiting for early frames, skipping after late
// ones however late they were, and telling when the renderer is too slow for
// 15 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "schedule/clock.h"
#include "schedule/pacer.h"
#include "platform/platform.h"

namespace {

constexpr double P = 1.0 / 60.0;

TEST(FramePacer, EarlyFramesWaitForTheirSlot) {
  FramePacer pacer(P);
  EXPECT_DOUBLE_EQ(pacer.WaitUntil(10.0), 10.0);
  EXPECT_EQ(pacer.Presented(10.0), 0);
  EXPECT_DOUBLE_EQ(pacer.WaitUntil(10.002), 10.0 + P);
  EXPECT_EQ(pacer.Presented(10.0 + P), 0);
  // A frame a little late is shown at once and keeps the schedule.
  EXPECT_DOUBLE_EQ(pacer.WaitUntil(10.0 + 2.5 * P), 10.0 + 2.5 * P);
  EXPECT_EQ(pacer.Presented(10.0 + 2.5 * P), 0);
  EXPECT_DOUBLE_EQ(pacer.WaitUntil(10.0 + 2.6 * P), 10.0 + 3 * P);
}

TEST(FramePacer, LateFramesAreFollowedBySkipsUntilTheScheduleIsCaughtUp) {
  const struct {
    double late;  // in periods
    int skips;
  } cases[] = {{0.5, 0}, {1.0, 0}, {1.5, 1}, {2.2, 2}, {3.9, 3}, {12.0, 12}, {59.5, 59}, {239.5, 239}};
  for (const auto& c : cases) {
    FramePacer pacer(P);
    pacer.Presented(0.0);
    EXPECT_EQ(pacer.Presented(P + c.late * P), c.skips) << c.late;
  }
}

TEST(FramePacer, StallIsCaughtUpFourSecondsOfFramesAtATimeLosingNoStep) {
  const double never[] = {10.0 * 60, 1e12, std::numeric_limits<double>::infinity()};
  for (double late : never) {
    FramePacer pacer(P);
    pacer.Presented(0.0);
    EXPECT_EQ(pacer.Presented(P + late * P), 240) << late;
  }
  // Ten seconds frozen: the rest stays owed and follows the next shown frames.
  FramePacer pacer(P);
  pacer.Presented(pacer.WaitUntil(0.0));
  long flips = 1;
  double now = P + 600 * P;
  for (int shown = 0; shown < 4; ++shown) {
    now = std::max(now + 0.001, pacer.WaitUntil(now + 0.001));
    const int skips = pacer.Presented(now);
    flips += 1 + skips;
    for (int s = 0; s < skips; ++s) pacer.Skipped();
  }
  // The next frame drawn is the first whose slot is after the last present.
  EXPECT_GT(double(flips) * P, now) << "caught up after three shown frames";
  EXPECT_LE(double(flips) * P, now + P + 1e-9);
}

TEST(FramePacer, SlowRendererKeepsTheFlipCountOnScheduleWhileShowingFewerFrames) {
  // Every shown frame costs `cost` seconds; skipped ones cost nothing.
  const struct {
    double cost;
    bool tooSlow;  // under 15 frames a second
  } cases[] = {{0.040, false}, {0.200, true}, {0.500, true}, {1.000, true}};
  for (const auto& c : cases) {
    FramePacer pacer(P);
    double now = 0.0, presented = 0.0;
    long flips = 0, shown = 0;
    while (now < 20.0) {
      now = std::max(now, pacer.WaitUntil(now));
      presented = now;
      const int skips = pacer.Presented(now);
      ++flips;
      ++shown;
      for (int i = 0; i < skips; ++i, ++flips) pacer.Skipped();
      // The next frame the scenes draw is the first whose slot (flip n at
      // (n - 1) periods) is after the present: within a frame of the schedule.
      const double nextSlot = double(flips) * P;
      EXPECT_GT(nextSlot, presented - 1e-9) << c.cost << " s a frame, at " << now << " s";
      EXPECT_LE(nextSlot, presented + P + 1e-9) << c.cost << " s a frame, at " << now << " s";
      now += c.cost;
    }
    EXPECT_NEAR(double(shown), presented / c.cost + 1, 1.0) << c.cost;
    EXPECT_EQ(pacer.TooSlow(), c.tooSlow) << c.cost;
  }
}

TEST(FramePacer, DisplayRunningJustBelowSixtyHertzIsFollowedWithoutSkips) {
  FramePacer pacer(P);
  const double refresh = 1.0 / 59.94;
  int skips = 0;
  for (int i = 0; i < 60 * 60; ++i) skips += pacer.Presented(i * refresh);
  EXPECT_EQ(skips, 0);
}

TEST(WaitUntil, ReturnsAtOrAfterTheDeadlineAndAtOnceForOnePast) {
  double start = MonotonicSeconds();
  double deadline = start + 0.005;
  WaitUntil(deadline);
  EXPECT_GE(MonotonicSeconds(), deadline);
  WaitUntil(start - 1.0);  // in the past: returns (a hang would time the test out)
}

TEST(WaitUntil, GoesThroughAnInstalledClock) {
  int reads = 0;
  std::vector<double> asked;
  PlatformHooks hooks;
  hooks.monotonicNow = [&] {
    ++reads;
    return 5.0;
  };
  hooks.waitUntil = [&](double d) { asked.push_back(d); };
  SetPlatformHooks(hooks);
  EXPECT_EQ(MonotonicSeconds(), 5.0);
  WaitUntil(7.5);
  EXPECT_EQ(asked, std::vector<double>{7.5});
  // After the reset the system's clock answers again: the hooks are not asked.
  ResetPlatformHooks();
  const int readsBefore = reads;
  WaitUntil(MonotonicSeconds() - 1.0);
  EXPECT_EQ(reads, readsBefore);
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
