// The desktop software rasteriser's rules where rasterisers differ, as plain
// arithmetic on window coordinates (pixels from the viewport's lower left
// corner; pixel (x, y) covers [x, x + 1) x [y, y + 1)). With these the shader
// device draws, on another rasteriser, the pixels the desktop's would: points
// and lines that stay in one row become rectangles of whole pixels, on which
// rasterisers agree, and a textured triangle carries its texture coordinates
// as planes set up from its corners' exact window positions. No OpenGL here.
#pragma once

#include <optional>

namespace gfx {
namespace exact {

struct Pixel {
  int x, y;
};

// The pixel a one-pixel point lights: its window position rounded to the
// rasteriser's grid of 1/256 pixel, then the pixel that position falls in
// (also when it lies on a border between pixels).
Pixel PointPixel(float x, float y);

// Columns x0 .. x1 - 1 of one row of pixels; none when x1 <= x0.
struct RowSpan {
  int x0, x1, row;
};

// The pixels a line from (x0, y) to (x1, y) lights: those whose diamond
// (|dx| + |dy| < 1/2 about the pixel's centre) the line leaves after its
// start and no later than its end, so that a line from centre to centre
// lights its first pixel and not its last, whichever way it runs. Nothing for
// a line that does not stay in one row (its ends' y differ), or that runs
// within 1/256 pixel of a border between rows, where the rasteriser's grid
// decides the row: the rasteriser's own line draws those.
// (Measured with ends on the grid of 1/256 pixel. Off it, an end less than
// 1/512 pixel right of a pixel's centre on a line going left is placed by the
// desktop rasteriser as if half a pixel further left; this rule does not.)
std::optional<RowSpan> RowLineSpan(float x0, float y0, float x1, float y1);

// v = a x + b y + c over window coordinates.
struct Plane {
  float a, b, c;
};
struct TexturePlanes {
  Plane s, t;
};
// A triangle's corner: its window position and texture coordinates.
struct Corner {
  float x, y, s, t;
};
// The texture coordinates' planes through a triangle's corners, worked out
// in double precision from the corners' window positions as they are, as the
// desktop rasteriser sets up its planes (another rasteriser may first move
// the corners to a coarser grid, which shifts the texture under sharp edges).
// Nothing for a triangle of no area.
std::optional<TexturePlanes> TrianglePlanes(const Corner& a, const Corner& b, const Corner& c);

}  // namespace exact
}  // namespace gfx
