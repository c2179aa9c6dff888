// The measures behind the show's test, on small made-up runs of frames whose
// flashes are known: a strobe of black and white, the same strobe in pure
// red, a strobe that changes hue at equal luminance, and one that covers too
// little of the screen to count.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "measure.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

struct Colour {
  unsigned char r, g, b;
};

// Feeds `frames` frames to a counter; paint(frame, x, y) gives each pixel.
FlashCount RunFrames(int frames, const std::function<Colour(int, int, int)>& paint) {
  FlashCounter counter(60, 0.25);
  std::vector<unsigned char> rgb(kWidth * kHeight * 3);
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Colour c = paint(f, x, y);
        unsigned char* p = &rgb[(y * kWidth + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    counter.Add(FrameView{rgb.data(), kWidth, kHeight, f + 1});
  }
  return counter.Worst();
}

// The demo's strobe rhythm: the second picture on two frames out of five.
bool Second(int frame) { return frame % 5 == 1 || frame % 5 == 2; }

TEST(ShowMeasures, StrobesCountTheirFlashesAndOnlyRedOnesAsRed) {
  const Colour black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, grey{119, 119, 119};
  // A colour of the grey's luminance in another hue, found by its green.
  Colour teal{30, 0, 200};
  for (int g = 0; g < 256; ++g) {
    const Colour c{30, (unsigned char)g, 200};
    if (RelativeLuminance(c.r, c.g, c.b) <= RelativeLuminance(grey.r, grey.g, grey.b)) teal = c;
  }
  struct Case {
    const char* name;
    Colour first, second;
    int share;  // percent of the screen that alternates; the rest stays black
    int general, red;
  };
  // Two opposing changes a cycle, twelve cycles a second: twelve flashes.
  const Case cases[] = {
      {"black and white", black, white, 100, 12, 0},
      {"black and red", black, red, 100, 12, 12},
      {"grey and teal of equal luminance", grey, teal, 100, 0, 0},
      {"black and white on a fifth of the screen", black, white, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlashCount count = RunFrames(120, [&](int frame, int x, int) {
      if (x >= kWidth * c.share / 100) return black;
      return Second(frame) ? c.second : c.first;
    });
    EXPECT_EQ(count.general, c.general);
    EXPECT_EQ(count.red, c.red);
  }
}

TEST(ShowMeasures, ASlowSwellIsOneFlashAndSmallStepsAddUp) {
  // Luminance climbs in small steps for half a second and falls back in the
  // next half: no single step counts, the whole swing is one flash.
  const FlashCount count = RunFrames(120, [](int frame, int, int) {
    const int phase = frame % 60;
    const unsigned char v = (unsigned char)(phase < 30 ? 60 + phase * 6 : 60 + (60 - phase) * 6);
    return Colour{v, v, v};
  });
  EXPECT_EQ(count.general, 1);
  EXPECT_EQ(count.red, 0);
}

TEST(ShowMeasures, SaturatedShareCountsTwoOrMoreFullChannels) {
  const unsigned char rgb[] = {255, 255, 0, 255, 0, 0, 255, 255, 255, 254, 254, 254};
  EXPECT_DOUBLE_EQ(SaturatedShare(FrameView{rgb, 4, 1, 1}), 0.5);
}

}  // namespace
