// A second run of the demo in one process (the browser's "Play again", a tool
// that captures twice) starts as the first did: the same pictures, sounds and
// textures loaded and nothing of the first run's left, the same drawing
// state, and the very same frames.
#include <GL/gl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "draw/layer.h"
#include "draw/loading.h"
#include "main/run.h"
#include "support/headless.h"
#include "support/hooks.h"

namespace {

int LiveTextures() {
  int n = 0;
  for (GLuint name = 1; name < 4096; ++name) n += glIsTexture(name) ? 1 : 0;
  return n;
}

struct RunFacts {
  int pictures = 0, sounds = 0, textures = 0;
  TDrawState state;
  LayerMemory memory{};
  long flips = 0;
  std::vector<unsigned char> frame;  // the frame half a second in
};

RunFacts RunOnce() {
  RunFacts facts;
  const long wanted = FirstFrameAtOrAfter(500);
  CaptureHooks hooks;
  hooks.gl = TestHooks().gl;
  hooks.stopAfter = wanted;
  hooks.onStarted = [&] {
    facts.pictures = LoadedPictures();
    facts.sounds = LoadedSounds();
    facts.textures = LiveTextures();
    facts.state = DrawState();
    facts.memory = Memory();
  };
  hooks.onFrame = [&](const FrameView& f) {
    if (f.index == wanted) facts.frame.assign(f.rgb, f.rgb + size_t(f.width) * f.height * 3);
  };
  const CaptureResult run = RunCapture(hooks);
  EXPECT_EQ(run.error, "");
  facts.flips = run.frames;
  return facts;
}

TEST(SecondRun, StartsAsTheFirstDidAndDrawsTheSameFrames) {
  ASSERT_EQ(chdir(DEMO_BUILD_DIR), 0);
  const RunFacts first = RunOnce();
  const RunFacts second = RunOnce();
  ShutdownPlatform();
  EXPECT_EQ(LoadedPictures(), 0) << "shut down, nothing stays loaded";
  EXPECT_EQ(LoadedSounds(), 0);
  EXPECT_EQ(FlipCount(), 0);

  EXPECT_EQ(first.pictures, 25) << "one picture a load";
  EXPECT_EQ(first.sounds, 1);
  EXPECT_EQ(first.textures, 23 + 2) << "one texture a file (the strobe's two are loaded twice) and the two feedback textures";
  EXPECT_EQ(second.pictures, first.pictures);
  EXPECT_EQ(second.sounds, first.sounds);
  EXPECT_EQ(second.textures, first.textures);
  EXPECT_EQ(std::memcmp(&second.state, &first.state, sizeof(TDrawState)), 0) << "the drawing state after start-up";
  EXPECT_EQ(second.memory.blend, first.memory.blend);
  EXPECT_EQ(second.memory.texture, first.memory.texture);
  EXPECT_EQ(second.memory.texturing, first.memory.texturing);
  EXPECT_EQ(second.flips, first.flips);
  ASSERT_EQ(first.frame.size(), size_t(800) * 600 * 3);
  EXPECT_TRUE(second.frame == first.frame) << "the second run's frame half a second in differs from the first's";
}

}  // namespace
