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

// Renderers of 25, 5, 2 and 1 frames a second: every shown frame costs that
// long to draw (skipped ones cost nothing). The pacer keeps the flips on the
// 60 Hz schedule by skipping, never waiting: every shown frame is drawn at the
// step of its moment, so the scenes' motion keeps pace with the music.
TEST_F(FramesTest, SlowRendererKeepsTheSixtyHertzScheduleShowingFewerFrames) {
  const double costs[] = {0.040, 0.200, 0.500, 1.000};
  for (double cost : costs) {
    VirtualTime time;
    time.Install();
    OpenPaced();
    const double period = 1.0 / 60.0;
    double start = 0;  // the schedule starts at the first present
    long shown = 0;
    double worst = 0;
    SetHook(&PlatformHooks::frameSink, [&](const FrameView& frame) {
      // The frame was drawn at `time.now`: its slot on the schedule is within
      // a frame of that moment. Ahead, the scenes would run fast; behind,
      // they would fall behind the music.
      if (shown++ == 0) {
        start = time.now + cost;
      } else {
        const double slot = start + double(frame.index - 1) * period;
        worst = std::max(worst, std::fabs(slot - time.now));
        EXPECT_NEAR(slot, time.now, period + 1e-9) << cost << " s a frame: flip " << frame.index;
      }
      time.now += cost;
    });
    RunVeilFrames(3.0f);
    // Frames are shown every `cost` seconds from 0 to 3 s.
    EXPECT_EQ(PresentCount(), shown) << cost;
    EXPECT_EQ(shown, std::lround(3.0 / cost) + 1) << cost;
    EXPECT_EQ(time.waits, 0) << cost << ": a late renderer never waits";
    EXPECT_LT(demo.fadeAlpha, 0.0f) << cost << ": the veil is gone 100 frame periods after the start";
    std::printf("%.0f ms a frame: %ld shown of %ld flips, worst %.1f ms from the schedule\n", cost * 1000, shown,
                FlipCount(), worst * 1000);
  }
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
