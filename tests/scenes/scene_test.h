// The scene tests' harness: a fixture that starts every test from the state
// start-up leaves, a recorder of the presented pictures that draws only the
// frames it keeps (and the few before each that a kept picture depends on),
// and measures of what the screen effects leave behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/headless.h"

// One presented picture, rows top to bottom, RGB.
struct Picture {
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const;
};

// Starts on a fresh scene record (startTime 0, so clock readings are elapsed
// milliseconds), new feedback textures, a cleared target and the drawing
// state start-up leaves: blend mode 3, clear colour 1, 1, 10.
class SceneTest : public DisplayTest {
 protected:
  void SetUp() override;
};

// The clear colour start-up sets.
constexpr Rgb kClearColour{1, 1, 10};


// Fast-forward while it lives: of the Flips counted from 1 after it was made,
// only the frames of `shown` and the `lead` frames before each (those a shown
// picture is drawn over) are drawn; the others run every scene step but draw
// nothing, which leaves the shown pictures exactly as a full render.
class FastForward {
 public:
  explicit FastForward(std::vector<long> shown, long lead = 2);
  ~FastForward();
  FastForward(const FastForward&) = delete;
  FastForward& operator=(const FastForward&) = delete;
};

// Keeps the pictures presented by the Flips it is told to keep, counted from 1
// for the first Flip after it was made, and calls a hook at every Flip (after
// the picture is taken) with that count.
class Recorder {
 public:
  explicit Recorder(std::vector<long> keep, std::function<void(long)> onFlip = nullptr);
  ~Recorder();
  // Fast-forward to the kept pictures, as FastForward does, until destroyed.
  void DrawOnlyKept(long lead = 2);
  const Picture& operator[](long flip) const;
  long flips() const;

 private:
  struct State {
    long base = 0;
    long last = 0;
    std::vector<long> keep;
    std::function<void(long)> onFlip;
    std::map<long, Picture> kept;
    std::unique_ptr<FastForward> fastForward;
  };
  std::shared_ptr<State> state_;
};

// Elapsed readings: count frames at each time, in order.
std::vector<int> Frames(const std::vector<std::pair<int, int>>& runs);

// Pixels, among columns [x0, x1) of the whole height, whose largest channel
// difference from the pixel shift rows further down exceeds 8.
int RowShiftMismatch(const Picture& p, int shift, int x0, int x1);
// The same against the pixel mirrored about the horizontal centre line, over the top half.
int MirrorMismatch(const Picture& p, int x0, int x1);
// Smallest value of one channel (0 red, 1 green, 2 blue) over a rectangle.
int MinChannel(const Picture& p, int channel, int x0, int y0, int x1, int y1);
