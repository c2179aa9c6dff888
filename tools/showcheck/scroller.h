// Where the credits scroller's text is on screen in each frame of the finale.
// The finale draws the scroller centred at y = 1650 - 1.5 j in its j-th pass,
// stretched vertically by 1 + 0.15 sin(elapsed / 10 degrees); this follows
// every row of the picture through those passes.
#pragma once

#include <string>
#include <vector>

#include "decode/image.h"

struct ScrollerFrame {
  long frame;      // the Flip that presents it
  double seconds;  // elapsed when it was drawn
  int inkRows;     // picture rows with text that lie on screen
  double closingTop, closingBottom;  // screen rows of the last line of text
};

// Rows of the picture that hold text: opaque, near-white pixels.
std::vector<bool> InkRows(const Pixmap& picture);

// The finale's passes, from its first, which reads the clock after Flip
// firstFlip, to the one that ends it after 120 s.
std::vector<ScrollerFrame> TraceScroller(const Pixmap& picture, long firstFlip);
