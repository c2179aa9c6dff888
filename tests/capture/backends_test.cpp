// The drawing backends draw the same demo: a still in the middle of every
// scene and one just after every timed change of the picture, drawn through
// the fixed pipeline, through shaders, and through shaders as the browser
// build runs them, differ on few pixels and by little. The tables of
// differences are printed (ctest -R Backends -V).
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

// How one backend's stills differ from the fixed pipeline's.
struct Difference {
  double share = 0;      // of the pixels that differ at all, in per cent
  double farShare = 0;   // of the pixels that differ by more than 2 levels, in per cent
  int largest = 0;       // levels
};

class Backends : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    stills_ = new std::vector<Still>(Stills());
    for (const Still& s : *stills_) times_ += (times_.empty() ? "" : ",") + std::to_string(s.ms);
    fixed_ = new std::string(TempPath("fixed"));
    const Outcome run = Capture("--gl fixed --stills " + times_ + " --out '" + *fixed_ + "'");
    fixedStatus_ = run.status;
  }
  static void TearDownTestSuite() {
    delete stills_;
    delete fixed_;
    times_.clear();
  }

  // Captures the stills through --gl BACKEND, prints the table of differences
  // from the fixed pipeline's and calls check on each still's.
  template <typename Check>
  void Compare(const std::string& backend, Check check) {
    ASSERT_EQ(fixedStatus_, 0) << "the fixed pipeline's capture failed";
    const std::string other = TempPath(backend);
    const Outcome run = Capture("--gl " + backend + " --stills " + times_ + " --out '" + other + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::printf("%9s  %-20s %10s %12s %8s   (%s against fixed)\n", "ms", "", "differ", "by over 2", "largest",
                backend.c_str());
    long identical = 0;
    for (const Still& s : *stills_) {
      SCOPED_TRACE(testing::Message() << s.ms << " ms (" << s.what << ")");
      const Picture a = ReadPicture(StillPath(*fixed_, s.ms)), b = ReadPicture(StillPath(other, s.ms));
      ASSERT_EQ(a.width, 800);
      ASSERT_EQ(a.pixels.size(), b.pixels.size());
      long differing = 0, far = 0;
      Difference d;
      for (size_t i = 0; i < a.pixels.size(); i += 3) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        differing += most > 0;
        far += most > 2;
        d.largest = std::max(d.largest, most);
      }
      const double count = double(a.pixels.size() / 3);
      d.share = 100.0 * double(differing) / count;
      d.farShare = 100.0 * double(far) / count;
      identical += differing == 0;
      std::printf("%9ld  %-20s %9.3f%% %11.3f%% %8d\n", s.ms, s.what.c_str(), d.share, d.farShare, d.largest);
      check(d);
    }
    std::printf("%ld of %zu stills identical\n", identical, stills_->size());
  }

 private:
  static std::vector<Still>* stills_;
  static std::string times_;
  static std::string* fixed_;
  static int fixedStatus_;
};

std::vector<Still>* Backends::stills_ = nullptr;
std::string Backends::times_;
std::string* Backends::fixed_ = nullptr;
int Backends::fixedStatus_ = -1;

TEST_F(Backends, FixedAndShaderDrawTheSameStills) {
  Compare("shader", [](const Difference& d) {
    EXPECT_LE(d.share, 0.5) << "pixels that differ";
    EXPECT_LE(d.largest, 2) << "levels a channel differs by";
  });
}

// The browser build's arithmetic (its own line ends, texture coordinates,
// filtering and rounding), run here on the desktop rasteriser, gives the fixed
// pipeline's values within a level or two: only where a line end falls on a
// tie does a pixel differ by more.
TEST_F(Backends, BrowserShadersDrawTheFixedPipelinesStills) {
  Compare("browser", [](const Difference& d) {
    EXPECT_LE(d.share, 0.5) << "pixels that differ";
    EXPECT_LE(d.farShare, 0.02) << "pixels that differ by more than 2 levels";
  });
}

}  // namespace
