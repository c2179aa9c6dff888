// The desktop rasteriser's rules for points, one-row lines and texture
// planes (see exact.h). Every step keeps the precision and order of the
// arithmetic the drawn pixels were measured with.
#include "exact.h"

#include <cmath>

namespace gfx {
namespace exact {

namespace {

// A window coordinate on the rasteriser's grid of 1/256 pixel, then its pixel.
int SnappedPixel(float v) { return int(std::floor(std::floor(v * 256.0f + 0.5f) / 256.0f)); }

}  // namespace

Pixel PointPixel(float x, float y) { return Pixel{SnappedPixel(x), SnappedPixel(y)}; }

std::optional<RowSpan> RowLineSpan(float x0, float y0, float x1, float y1) {
  if (y0 != y1) return std::nullopt;
  const float row = std::floor(y0);
  const float off = std::fabs(y0 - (row + 0.5f));  // from the row's centre
  if (!(off < 0.5f - 1.0f / 256.0f)) return std::nullopt;
  // At the line's height the diamond of pixel x spans x + off to x + 1 - off:
  // a line going right leaves it at its right end (pixel x is lit when
  // x0 < x + 1 - off <= x1), one going left at its left (x1 <= x + off < x0).
  if (x0 < x1) {
    return RowSpan{int(std::floor(x0 - 1.0f + off)) + 1, int(std::floor(x1 - 1.0f + off)) + 1, int(row)};
  }
  return RowSpan{int(std::ceil(x1 - off)), int(std::ceil(x0 - off)), int(row)};
}

std::optional<TexturePlanes> TrianglePlanes(const Corner& a, const Corner& b, const Corner& c) {
  const double ax = a.x, ay = a.y;
  const double x1 = b.x - ax, y1 = b.y - ay, x2 = c.x - ax, y2 = c.y - ay;
  const double det = x1 * y2 - x2 * y1;
  if (det == 0.0) return std::nullopt;
  const auto plane = [&](double va, double vb, double vc) {
    const double d1 = vb - va, d2 = vc - va;
    const double dx = (d1 * y2 - d2 * y1) / det, dy = (x1 * d2 - x2 * d1) / det;
    return Plane{float(dx), float(dy), float(va - dx * ax - dy * ay)};
  };
  return TexturePlanes{plane(a.s, b.s, c.s), plane(a.t, b.t, c.t)};
}

}  // namespace exact
}  // namespace gfx
