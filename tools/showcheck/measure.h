// What a viewer's comfort and safety depend on, measured on presented frames:
// how much of a frame is burnt out to white or to a bright secondary colour,
// and how often large parts of the screen flash.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// Share of the frame's pixels that have two or more channels at 255.
double SaturatedShare(const FrameView& frame);

// Relative luminance (0 black to 1 white) of an 8-bit sRGB colour, from the
// linearised channels.
double RelativeLuminance(unsigned char r, unsigned char g, unsigned char b);

// The flashes in one window of frames: the largest number of flashes that a
// quarter of the screen or more went through, and the same for red flashes.
struct FlashCount {
  int general = 0;
  int red = 0;
  double redShare = 0;  // share of pixels with at least one red transition
};

// Counts flashes over a run of consecutive frames, pixel by pixel.
//
// A pixel makes a general transition when its relative luminance has moved by
// 0.1 or more against its last turn, the darker of the two states being below
// 0.8; a red transition when the saturated red in it ((R - G - B) x 320 on
// linear channels, R being 80 % or more of R + G + B) has changed by more than
// 20. A flash is a pair of opposing transitions. A window holds k flashes when
// at least the given share of the pixels went through k or more flashes in it.
class FlashCounter {
 public:
  explicit FlashCounter(int windowFrames = 60, double areaShare = 0.25);
  // The next frame of the run; all frames of a run have the same size.
  void Add(const FrameView& frame);
  // The flashes in the window that ends at the last frame added.
  FlashCount Window() const;
  // The most flashes any window of the run has held so far.
  FlashCount Worst() const { return worst_; }

 private:
  // A value per pixel that turns after moving by `step` against its last extreme.
  struct Turns {
    std::vector<float> lo, hi;
    std::vector<int8_t> dir;  // +1 after a rise, -1 after a fall, 0 before the first
    std::vector<uint8_t> loRed, hiRed;  // whether the state at lo and at hi was saturated red
  };
  int window_;
  double area_;
  long frames_ = 0;
  Turns luma_, red_;
  std::vector<uint8_t> events_;  // per frame in the window, per pixel: bit 0 general, bit 1 red
  std::vector<uint8_t> lumaCount_, redCount_;  // transitions per pixel in the window
  FlashCount worst_;
};
