// The two drawing backends draw the same demo: a still in the middle of every
// scene and one just after every timed change of the picture, drawn through
// the fixed pipeline and through shaders, differ on few pixels and by little.
// The table of differences is printed (ctest -R Backends -V).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "run.h"
#include "scenes/scene_state.h"
#include "support/headless.h"

namespace {

struct Still {
  long ms;
  std::string what;
};

std::vector<Still> Stills() {
  std::vector<Still> stills;
  float start = 0.0f;
  for (int scene = 0; scene < 10; ++scene) {
    const long middle = long((start + kSceneEnds[scene]) * 500.0f);
    stills.push_back({middle, "scene " + std::to_string(scene + 1)});
    start = kSceneEnds[scene];
  }
  // Where the effects change, each just past its threshold.
  const Still changes[] = {
      {6001, "spin speeds up"},      {12001, "spin speeds up"},   {21001, "second dancer"},
      {35001, "zoom echo"},          {43801, "2x2 tiles"},        {45561, "3x3 tiles"},
      {47291, "4x4 tiles"},          {56061, "kaleidoscope"},     {57811, "bright kaleidoscope"},
      {59561, "thumbnails"},         {63061, "third kaleidoscope"}, {73581, "2x2 tiles"},
      {77081, "3x3 tiles, glasses"}, {80581, "colour split"},     {84081, "zoom echo"},
      {90091, "kaleidoscope"},       {98101, "2x2 tiles"},        {108611, "3x3 tiles"},
      {115621, "tiles end"},         {116601, "closing veil"},
  };
  stills.insert(stills.end(), std::begin(changes), std::end(changes));
  for (float end : kSceneEnds) stills.push_back({EndMillisecond(end), "scene end"});
  std::sort(stills.begin(), stills.end(), [](const Still& a, const Still& b) { return a.ms < b.ms; });
  stills.erase(std::unique(stills.begin(), stills.end(), [](const Still& a, const Still& b) { return a.ms == b.ms; }),
               stills.end());
  return stills;
}

std::string StillPath(const std::string& dir, long t) {
  char name[32];
  std::snprintf(name, sizeof name, "/t%06ld.png", t);
  return dir + name;
}

TEST(Backends, FixedAndShaderDrawTheSameStills) {
  const std::vector<Still> stills = Stills();
  std::string times;
  for (const Still& s : stills) times += (times.empty() ? "" : ",") + std::to_string(s.ms);
  const std::string fixed = TempPath("fixed"), shader = TempPath("shader");
  Outcome run = Capture("--stills " + times + " --out '" + fixed + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  run = Capture("--gl shader --stills " + times + " --out '" + shader + "'");
  ASSERT_EQ(run.status, 0) << run.output;

  std::printf("%9s  %-20s %10s %8s\n", "ms", "", "differ", "largest");
  long identical = 0;
  for (const Still& s : stills) {
    SCOPED_TRACE(testing::Message() << s.ms << " ms (" << s.what << ")");
    const Picture a = ReadPicture(StillPath(fixed, s.ms)), b = ReadPicture(StillPath(shader, s.ms));
    ASSERT_EQ(a.width, 800);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    long differing = 0;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
      differing += d > 0;
      largest = std::max(largest, d);
    }
    const double share = 100.0 * double(differing) / double(a.pixels.size() / 3);
    identical += differing == 0;
    std::printf("%9ld  %-20s %9.3f%% %8d\n", s.ms, s.what.c_str(), share, largest);
    EXPECT_LE(share, 0.5) << "pixels that differ";
    EXPECT_LE(largest, 2) << "levels a channel differs by";
  }
  std::printf("%ld of %zu stills identical\n", identical, stills.size());
}

}  // namespace
