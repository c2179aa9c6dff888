// The shader device's raster rules for the browser build, without a display.
// Every expected pixel in the tables was measured on the desktop software
// rasteriser (llvmpipe): the point or line drawn through the fixed-function
// pipeline at exactly these window positions, the lit pixels read back (the
// RasterRules tests of tests/draw measure the same rules there).
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "gfx/shader/exact.h"

namespace {

using gfx::exact::Corner;
using gfx::exact::Pixel;
using gfx::exact::PointPixel;
using gfx::exact::RowLineSpan;
using gfx::exact::RowSpan;
using gfx::exact::TrianglePlanes;

constexpr float kGrid = 1.0f / 256;  // the rasteriser's sub-pixel grid

TEST(ExactRulesTest, PointLightsThePixelItsSnappedPositionFallsIn) {
  const struct {
    float x, y;
    Pixel lit;
    const char* what;
  } cases[] = {
      {10.5f, 20.5f, {10, 20}, "the pixel's centre"},
      {10.0f, 20.0f, {10, 20}, "its lower left corner belongs to it"},
      {0.001f, 0.001f, {0, 0}, "the window's corner pixel"},
      {10.998f, 20.5f, {10, 20}, "x snaps down to 10 + 255/256"},
      {10.999f, 20.5f, {11, 20}, "x snaps up onto the next pixel's border"},
      {11.0f - kGrid / 2, 20.5f, {11, 20}, "half a grid step rounds up"},
      {11.0f - kGrid * 3 / 4, 20.5f, {10, 20}, "three quarters of a step stays"},
      {10.0f - kGrid / 4, 20.5f, {10, 20}, "a quarter step below the border"},
      {10.5f, 20.999f, {10, 21}, "y snaps up too"},
      {10.5f, 21.0f - kGrid / 2, {10, 21}, "y: half a step rounds up"},
      {10.5f, 21.0f - kGrid * 3 / 4, {10, 20}, "y: three quarters of a step stays"},
  };
  for (const auto& c : cases) {
    const Pixel p = PointPixel(c.x, c.y);
    EXPECT_EQ(p.x, c.lit.x) << c.what;
    EXPECT_EQ(p.y, c.lit.y) << c.what;
  }
}

TEST(ExactRulesTest, RowLineLightsThePixelsWhoseDiamondItLeaves) {
  // A line from (x0, y) to (x1, y); lit: columns first .. last of the row, or
  // none (last < first); refused: the rule leaves it to the rasteriser.
  const struct {
    float x0, x1, y;
    bool refused;
    int row, first, last;
    const char* what;
  } cases[] = {
      {10.5f, 20.5f, 20.5f, false, 20, 10, 19, "centre to centre: first pixel lit, last not"},
      {20.5f, 10.5f, 20.5f, false, 20, 11, 20, "reversed: still the first pixel, now on the right"},
      {10.0f, 20.0f, 20.5f, false, 20, 10, 19, "ends on the diamonds' corners, going right"},
      {20.0f, 10.0f, 20.5f, false, 20, 10, 19, "ends on the diamonds' corners, going left"},
      {10.75f, 20.5f, 20.25f, false, 20, 11, 19, "starts on a diamond's right edge: that pixel unlit"},
      {10.75f + kGrid, 20.5f, 20.25f, false, 20, 11, 19, "a grid step past that edge"},
      {20.25f, 10.25f, 20.75f, false, 20, 10, 19, "going left from one left edge to another"},
      {20.25f + kGrid, 10.25f, 20.75f, false, 20, 10, 20, "a grid step right of the start's left edge"},
      {10.25f, 10.5f, 20.5f, false, 20, 0, -1, "leaves no diamond: nothing"},
      {10.5f, 20.5f, 20.0f + 2 * kGrid, false, 20, 10, 19, "two grid steps above the row's lower border"},
      {10.5f, 20.5f, 21.0f - 2 * kGrid, false, 20, 10, 19, "two grid steps below its upper border"},
      {10.5f, 20.5f, 20.0f, true, 0, 0, 0, "on the border between rows (drawn in row 19)"},
      {10.5f, 20.5f, 20.0f + kGrid, true, 0, 0, 0, "one grid step above the border (drawn in row 20)"},
      {10.5f, 20.5f, 21.0f - kGrid, true, 0, 0, 0, "one grid step below the next (drawn in row 20)"},
  };
  for (const auto& c : cases) {
    const std::optional<RowSpan> span = RowLineSpan(c.x0, c.y, c.x1, c.y);
    ASSERT_EQ(!span, c.refused) << c.what;
    if (!span) continue;
    EXPECT_EQ(span->row, c.row) << c.what;
    if (c.last < c.first) {
      EXPECT_LE(span->x1, span->x0) << c.what;
    } else {
      EXPECT_EQ(span->x0, c.first) << c.what;
      EXPECT_EQ(span->x1, c.last + 1) << c.what;
    }
  }
  // A line that is not horizontal is the rasteriser's own, even in one row.
  EXPECT_FALSE(RowLineSpan(10.5f, 20.5f, 20.5f, 20.6f));
}

TEST(ExactRulesTest, TrianglePlanesGiveTheCornersTheirCoordinates) {
  // s = x / 4 + 1, t = y / 8 - x / 16 + 2 over the window.
  const auto s = [](float x, float) { return x / 4 + 1; };
  const auto t = [](float x, float y) { return y / 8 - x / 16 + 2; };
  const float corners[][2] = {{100.25f, 40.5f}, {300.75f, 60.0f}, {120.0f, 250.5f}};
  Corner c[3];
  for (int i = 0; i < 3; ++i) {
    const float x = corners[i][0], y = corners[i][1];
    c[i] = Corner{x, y, s(x, y), t(x, y)};
  }
  // The same plane whichever corner comes first and whichever way round.
  for (const auto& order : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 1, 0}, std::array<int, 3>{1, 2, 0}}) {
    const auto planes = TrianglePlanes(c[order[0]], c[order[1]], c[order[2]]);
    ASSERT_TRUE(planes);
    EXPECT_FLOAT_EQ(planes->s.a, 0.25f);
    EXPECT_NEAR(planes->s.b, 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(planes->s.c, 1.0f);
    EXPECT_FLOAT_EQ(planes->t.a, -1.0f / 16);
    EXPECT_FLOAT_EQ(planes->t.b, 1.0f / 8);
    EXPECT_FLOAT_EQ(planes->t.c, 2.0f);
  }
}

TEST(ExactRulesTest, TriangleOfNoAreaHasNoPlanes) {
  EXPECT_FALSE(TrianglePlanes({0, 0, 0, 0}, {10, 10, 1, 1}, {20, 20, 2, 2}));  // in a line
  EXPECT_FALSE(TrianglePlanes({5, 5, 0, 0}, {5, 5, 1, 0}, {9, 7, 0, 1}));      // two corners as one
}

}  // namespace
