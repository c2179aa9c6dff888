// The display's side of a Flip: the render target that stands for the back
// buffer, shown on the window, and read back.
#pragma once

#include <vector>

namespace layer {

// True while a display is open.
bool DisplayOpen();
// True when the display is the hidden headless one.
bool DisplayHeadless();
// The target's size in pixels.
int TargetWidth();
int TargetHeight();
// Show the target on the window, scaled to fit its real size at 4:3 with
// black bars, and swap.
void PresentTarget();
// The target's pixels: rows top to bottom, RGB.
void ReadTargetRows(std::vector<unsigned char>& rgb);

}  // namespace layer
