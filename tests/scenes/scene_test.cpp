// The scene tests' harness.
#include "scenes/scene_test.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

#include "schedule/schedule.h"
#include "fx/fx.h"
#include "scenes/scene_state.h"
#include "support/hooks.h"

// Coordinates must lie within the 800 by 600 picture, with rows stored top to bottom at 3 bytes
// per pixel; for example, pixel (10, 2) starts at byte (2 × 800 + 10) × 3 = 4830.
Rgb Picture::At(int x, int y) const {
  const unsigned char* p = &rgb[(size_t(y) * 800 + size_t(x)) * 3];
  return Rgb{p[0], p[1], p[2]};
}

void SceneTest::SetUp() {
  DisplayTest::SetUp();
  demo = DemoState();
  // New feedback textures, so nothing an earlier test copied shows through.
  const GLuint old[2] = {feedback.feedbackTex, feedback.feedbackTex2};
  // A zero first handle means no feedback textures exist yet, so there is nothing to delete.
  if (old[0]) glDeleteTextures(2, old);
  InitFeedback(800, 600);
  SetClsColor(kClearColour.r, kClearColour.g, kClearColour.b);
  SetBlend(3);
  Cls();
}

Recorder::Recorder(std::vector<long> keep, std::function<void(long)> onFlip) : state_(std::make_shared<State>()) {
  state_->base = FlipCount();
  state_->keep = std::move(keep);
  state_->onFlip = std::move(onFlip);
  // The hook holds its own reference to the shared state, so pictures and counts land where the
  // Recorder reads them.
  auto state = state_;
  // At the end of its Flip the target still holds the picture it presented;
  // only the kept ones are read back, which costs more than most frames.
  SetHook(&PlatformHooks::onFlip, [state](const FlipEvent& flip) {
    // Counts run from the base taken at construction; with base 10, Flip index 11 becomes 1.
    state->last = flip.index - state->base;
    // Only Flips that presented a picture and whose count is listed in keep are read back; a
    // listed count read twice overwrites its map entry.
    if (flip.shown && std::find(state->keep.begin(), state->keep.end(), state->last) != state->keep.end())
      ReadTarget(state->kept[state->last].rgb);
    // The callback runs on every Flip, whether or not it was shown or kept, and runs after any
    // read-back.
    if (state->onFlip) state->onFlip(state->last);
  });
}

Recorder::~Recorder() { SetHook(&PlatformHooks::onFlip, nullptr); }

void Recorder::DrawOnlyKept(long lead) { state_->fastForward = std::make_unique<FastForward>(state_->keep, lead); }

FastForward::FastForward(std::vector<long> shown, long lead) {
  const long base = FlipCount();
  // Returning true skips the drawing; with shown {10} and lead 2, Flips 8, 9 and 10 are drawn and
  // all others are skipped.
  SetHook(&PlatformHooks::skip, [shown = std::move(shown), lead, base](long flip) {
    const long n = flip - base;
    for (long k : shown)
      if (n >= k - lead && n <= k) return false;
    return true;
  });
}

FastForward::~FastForward() { SetHook(&PlatformHooks::skip, nullptr); }

const Picture& Recorder::operator[](long flip) const {
  static const Picture none{std::vector<unsigned char>(800 * 600 * 3, 0)};
  auto it = state_->kept.find(flip);
  // A missing picture fails the test but still returns an all-black picture, so the caller can go
  // on indexing it.
  EXPECT_TRUE(it != state_->kept.end()) << "no picture kept for Flip " << flip;
  return it == state_->kept.end() ? none : it->second;
}

// The count of the latest Flip, or 0 before any Flip.
long Recorder::flips() const { return state_->last; }

std::vector<int> Frames(const std::vector<std::pair<int, int>>& runs) {
  std::vector<int> out;
  // Each pair is (reading, count); {{50000, 2}, {52501, 1}} gives 50000, 50000, 52501.
  for (const auto& run : runs) out.insert(out.end(), size_t(run.second), run.first);
  return out;
}

namespace {

int Differs(const Picture& p, int x, int y, int x2, int y2) {
  Rgb a = p.At(x, y), b = p.At(x2, y2);
  // Returns 1 when any channel differs by more than 8, and 0 otherwise, so callers can sum the
  // results as a pixel count.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 8;
}

}  // namespace

int RowShiftMismatch(const Picture& p, int shift, int x0, int x1) {
  int n = 0;
  // The loop stops when the partner row would leave the 600 rows; a shift of 0 compares each pixel
  // with itself.
  for (int y = 0; y + shift < 600; ++y)
    for (int x = x0; x < x1; ++x) n += Differs(p, x, y, x, y + shift);
  return n;
}

int MirrorMismatch(const Picture& p, int x0, int x1) {
  int n = 0;
  // Row y is paired with row 599 - y, so row 0 meets 599 and row 299 meets 300.
  for (int y = 0; y < 300; ++y)
    for (int x = x0; x < x1; ++x) n += Differs(p, x, y, x, 599 - y);
  return n;
}

int MinChannel(const Picture& p, int channel, int x0, int y0, int x1, int y1) {
  // The search starts from 255, the largest channel value, which is also what an empty rectangle
  // returns.
  int m = 255;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb c = p.At(x, y);
      // Any channel number other than 0 or 1 reads blue.
      m = std::min(m, channel == 0 ? c.r : channel == 1 ? c.g : c.b);
    }
  return m;
}
