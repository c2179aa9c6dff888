// The scroller's path through the finale, pass by pass.
#include "scroller.h"

#include <cmath>

#include "main/run.h"

// A row is ink when any pixel is fully opaque with every channel at 240 or more; a picture without
// four channels gives no ink rows.
std::vector<bool> InkRows(const Pixmap& picture) {
  std::vector<bool> ink(picture.height, false);
  if (picture.channels != 4) return ink;
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* row = &picture.pixels[size_t(y) * picture.width * 4];
    for (int x = 0; x < picture.width && !ink[y]; ++x) {
      const unsigned char* p = row + 4 * x;
      ink[y] = p[3] == 255 && p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
    }
  }
  return ink;
}

std::vector<ScrollerFrame> TraceScroller(const Pixmap& picture, long firstFlip) {
  const std::vector<bool> ink = InkRows(picture);
  // The last line of text: the last run of ink rows.
  int closingEnd = picture.height - 1;
  while (closingEnd >= 0 && !ink[closingEnd]) --closingEnd;
  // With no ink rows both ends stay at -1, so the closing rows below are not set.
  int closingStart = closingEnd;
  while (closingStart > 0 && ink[closingStart - 1]) --closingStart;

  std::vector<ScrollerFrame> frames;
  const double half = picture.height / 2.0;
  for (long pass = 1;; ++pass) {
    const long clock = FrameTime(firstFlip + pass - 1);
    // The picture's scale swings 15 % either way with the clock: at 900 ms, sin 90° gives a scale
    // of 1.15.
    const float scale = float(1 + 15 * std::sin(clock / 10.0 * M_PI / 180) / 100);
    // The centre rises 1.5 screen rows per pass.
    const double centre = 1650.0 - 1.5 * pass;
    auto screenRow = [&](double row) { return centre + (row - half) * scale; };
    ScrollerFrame f{firstFlip + pass, clock / 1000.0, 0, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
      const double at = screenRow(y + 0.5);
      // Counts the ink rows whose middle lands within screen rows 0 to 599.
      f.inkRows += ink[y] && at >= 0 && at < 600;
    }
    if (closingEnd >= 0) {
      f.closingTop = screenRow(closingStart);
      f.closingBottom = screenRow(closingEnd + 1);
    }
    frames.push_back(f);
    // The first pass past 120 s is kept before returning.
    if (clock > 120000) return frames;
  }
}
