// Skipped frames: what they draw (nothing) and keep (all state), that showing
// a frame after skipped ones gives the very pixels of a full render, and that
// on a slow renderer the 60 Hz schedule holds while fewer frames are shown.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "schedule/schedule.h"
#include "schedule/pacer.h"
#include "fx/fx.h"
#include "main/demo.h"
#include "scenes/num.h"
#include "scenes/scene_state.h"
#include "draw/layer.h"
#include "support/headless.h"
#include "support/hooks.h"
#include "support/scripted.h"

namespace {

class FramesTest : public DisplayTest {
 protected:
  // Reopen the display paced as on a desktop; TearDown reopens it unpaced.
  void OpenPaced() {
    SetHook(&PlatformHooks::paced, true);
    paced_ = true;
    ASSERT_TRUE(CreateGraphics(800, 600, 32, 60, 0));
  }
  void TearDown() override {
    SetPlatformHooks(TestHooks());
    if (paced_) {
      EXPECT_TRUE(CreateGraphics(800, 600, 32, 60, 0));
    }
    DisplayTest::TearDown();
  }

 private:
  bool paced_ = false;
};

TEST_F(FramesTest, SkippedFrameDrawsNothingButKeepsEveryStateChange) {
  InitFeedback(800, 600);
  SetBlend(3);
  SetHook(&PlatformHooks::skip, [](long flip) { return flip == 2; });
  long shown = 0;
  SetHook(&PlatformHooks::frameSink, [&](const FrameView&) { ++shown; });
  Flip(-1);  // presents frame 1; frame 2 is skipped
  ASSERT_TRUE(DrawingSkipped());
  SetColor(10, 20, 30);
  SetAlpha(0.5f);
  SetRotation(30);
  SetScale(2, 2);
  SetBlend(4);
  SetClsColor(0, 0, 9);
  Cls();
  DrawRect(0, 0, 800, 600);
  DrawOval(0, 0, 100, 100);
  DrawLine(0, 5, 700, 5, 1);
  Plot(3, 3);
  FxZoomEcho(1, 1, 1, 0, 0);
  FxTiles(2);
  FxPixelate(40, 1, 1, 1, 1, 1);
  FxRgbSplit(0.05f, 0);
  FxKaleido(1, 1);
  FxThumbColumn(1, 1, 1, 0.6f);
  EXPECT_EQ(CountNot(Rgb{0, 0, 9}, 0, 0, 800, 600), 0) << "only the clear may reach the target";
  const TDrawState& s = DrawState();
  EXPECT_EQ(s.color_red, 10);
  EXPECT_EQ(s.color_alpha, 0.5f);
  EXPECT_EQ(s.tform_scale_x, 2.0f);
  EXPECT_EQ(s.blend_mode, 4);
  EXPECT_EQ(Memory().blend, 4);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_NEAR(colour[1], 20 / 255.0f, 1e-6f);
  GLint dst = 0;
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(dst, GL_ONE) << "the blend mode was applied while skipping";
  Flip(-1);  // the skipped frame: nothing presented
  EXPECT_FALSE(DrawingSkipped());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(PresentCount(), 1);
  EXPECT_EQ(FlipCount(), 2);
  DrawRect(0, 0, 10, 10);
  EXPECT_NE(PixelAt(1, 1), (Rgb{0, 0, 9})) << "drawing is back after the skipped frame";
}

struct Shot {
  std::vector<unsigned char> rgb;
  long frame = 0;
};

// Run one scene from the state start-up leaves, with the scene clock starting
// at `from` ms and advancing 1000 / 60 ms a frame, as the capture tool's, until
// frame `want` is presented; frames before `firstDrawn` are skipped. Start-up
// runs once; each later run starts from a copy of what it loaded and left.
Shot RunTo(void (*scene)(), int from, long want, long firstDrawn) {
  static bool loaded = false;
  static DemoState started;
  if (!loaded) {
    EXPECT_TRUE(Startup());
    started = demo;
    loaded = true;
  }
  demo = started;
  ResetDrawingState();
  Cls();
  SetClsColor(1, 1, 10);
  SetBlend(3);
  // Fresh feedback textures: nothing is left from a run before.
  const GLuint old[2] = {feedback.feedbackTex, feedback.feedbackTex2};
  glDeleteTextures(2, old);
  InitFeedback(800, 600);
  demo.startTime = float(-from);
  const long base = FlipCount();
  Shot shot;
  SetHook(&PlatformHooks::clock, [base] { return int((FlipCount() - base) * 1000 / 60); });
  SetHook(&PlatformHooks::skip, [base, firstDrawn](long flip) { return flip - base < firstDrawn; });
  SetHook(&PlatformHooks::frameSink, [&](const FrameView& f) {
    if (f.index - base == want) shot = Shot{std::vector<unsigned char>(f.rgb, f.rgb + 800 * 600 * 3), want};
  });
  SetHook(&PlatformHooks::escapeHits, [&] { return FlipCount() - base >= want ? 1 : 0; });
  scene();
  SetHook(&PlatformHooks::frameSink, nullptr);
  SetHook(&PlatformHooks::escapeHits, nullptr);
  SetHook(&PlatformHooks::skip, nullptr);
  SetHook(&PlatformHooks::clock, nullptr);
  return shot;
}

// Frames of the scenes that draw over the last frame before their Flip or
// read back the feedback texture, shown after skipped frames, equal the same
// frames of a full render.
TEST_F(FramesTest, FrameShownAfterSkippedOnesEqualsTheFullRender) {
  ASSERT_EQ(chdir(DEMO_BUILD_DIR), 0);
  const struct {
    const char* name;
    void (*scene)();
    int from;  // ms on the scene clock where the run starts
  } cases[] = {{"scene 4", Scene4, 34500}, {"scene 7", Scene7, 63000}, {"scene 9", Scene9, 84000},
               {"scene 10", Scene10, 116000}};
  const long want = 21;  // shown after twenty frames of the scene
  for (const auto& c : cases) {
    Shot full = RunTo(c.scene, c.from, want, 1);
    Shot skipped = RunTo(c.scene, c.from, want, want - 2);
    ASSERT_EQ(full.frame, want) << c.name;
    ASSERT_EQ(skipped.frame, want) << c.name;
    EXPECT_TRUE(full.rgb == skipped.rgb) << c.name << ": the frame differs after skipping";
  }
}

// A virtual monotonic clock for the pacer: it stands still while a frame is
// drawn, moves when the renderer is made to spend time, and jumps to a
// deadline when Flip waits for one. The scene clock reads the same time.
struct VirtualTime {
  double now = 100.0;
  long waits = 0;  // waits that had to pass time to reach their deadline
  void Install() {
    PlatformHooks hooks = CurrentPlatformHooks();
    hooks.monotonicNow = [this] { return now; };
    hooks.waitUntil = [this](double deadline) {
      if (deadline > now) {
        ++waits;
        now = deadline;
      }
    };
    hooks.clock = [this] { return int(now * 1000.0); };
    SetPlatformHooks(hooks);
  }
  ~VirtualTime() {
    PlatformHooks hooks = CurrentPlatformHooks();
    hooks.monotonicNow = nullptr;
    hooks.waitUntil = nullptr;
    hooks.clock = nullptr;
    SetPlatformHooks(hooks);
  }
};

// Runs scene 1's own frame (the veil, Flip and Cls) for `seconds` of the
// scene clock. Its picture and echo are left out: the frame hook alone sets
// the cost of a shown frame.
void RunVeilFrames(float seconds) {
  demo = DemoState();
  demo.fadeAlpha = 1.0f;
  demo.startTime = float(Millisecs());
  do {
    TickClock();
    DrawVeil(true);
    Flip(-1);
    Cls();
  } while (!SceneEnds(seconds));
}

// Every shown frame costs 40 ms, two and a half frame periods: the pacer
// keeps the flips on the 60 Hz schedule by skipping, never waiting.
TEST_F(FramesTest, SlowRendererKeepsTheSixtyHertzScheduleShowingFewerFrames) {
  VirtualTime time;
  time.Install();
  OpenPaced();
  const double start = time.now;
  long hooks = 0;
  long worstLag = 0;
  SetHook(&PlatformHooks::onFlip, [&](const FlipEvent& flip) {
    if (!flip.shown) return;
    // Flips ahead of the schedule would mean the scene steps run fast; behind
    // it by more than the pacer's skips, that they fall behind the music.
    const long scheduled = std::lround((time.now - start) * 60.0);
    worstLag = std::max(worstLag, scheduled - (FlipCount() - 1));
    EXPECT_GE(FlipCount() - 1, scheduled - FramePacer::kMaxSkips) << "behind at flip " << FlipCount();
    EXPECT_LE(FlipCount() - 1, scheduled) << "ahead at flip " << FlipCount();
    ++hooks;
    time.now += 0.040;
  });
  RunVeilFrames(2.0f);
  // Shown frames come every 40 ms, at 0, 40, ..., 2000 ms: 51 of them. The
  // one at 2000 ms is flip 119, two behind the schedule's 121 (the skips it
  // owes); the frame after it reads 2040 ms and ends the scene, skipped.
  EXPECT_EQ(PresentCount(), hooks);
  EXPECT_EQ(PresentCount(), 51);
  EXPECT_EQ(FlipCount() - PresentCount(), 69) << "frames skipped";
  EXPECT_EQ(worstLag, 2) << "behind by no more than the 2.4 periods a shown frame costs";
  EXPECT_EQ(time.waits, 0) << "a late renderer never waits";
  EXPECT_LT(demo.fadeAlpha, 0.0f) << "the veil is gone 100 frame periods after the start";
}

TEST_F(FramesTest, FastRendererShowsEveryFrameEachInItsOwnPeriod) {
  VirtualTime time;
  time.Install();
  OpenPaced();
  const double start = time.now;
  for (int i = 0; i < 60; ++i) {
    Cls();
    Flip(-1);
  }
  EXPECT_EQ(PresentCount(), 60);
  EXPECT_EQ(FlipCount(), 60);
  EXPECT_EQ(time.waits, 59) << "every frame after the first waits for its slot";
  EXPECT_NEAR(time.now - start, 59 / 60.0, 1e-9);
}

}  // namespace
