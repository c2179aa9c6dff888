// The shader device's rules for where points and one-row lines land (what
// the browser build draws them by) against the desktop software rasteriser
// itself: each point and line is drawn through the fixed-function pipeline at
// sub-pixel window positions, and the pixels it lights must be the ones the
// rule names. Only on the fixed backend, on llvmpipe: the rules are its own.
#include <GL/gl.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/shader/exact.h"
#include "support/headless.h"

namespace {

using Lit = std::set<std::pair<int, int>>;  // (x, y), from the lower left corner

constexpr float kGrid = 1.0f / 256;  // the rasteriser's sub-pixel grid

class RasterRulesTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (ShaderBackend()) GTEST_SKIP() << "measures the desktop rasteriser through the fixed-function pipeline";
    if (RendererName().find("llvmpipe") == std::string::npos) GTEST_SKIP() << "the rules are llvmpipe's";
    // A 512 x 512 viewport and a projection onto it that maps each vertex to
    // its own window position exactly (every factor is a power of two).
    gfx::Device& g = gfx::Current();
    g.Reset(512, 512);
    g.SelectMatrix(gfx::Matrix::Projection);
    g.LoadIdentity();
    g.Ortho(0, 512, 0, 512, -1, 1);
    g.SelectMatrix(gfx::Matrix::ModelView);
    g.SetBlending(false);
    g.SetColor(255, 255, 255, 255);
    g.SetClearColor(0, 0, 0);
  }

  // The pixels a point (one position) or a line (two) lights, all within the
  // window's lower left 32 x 32 pixels.
  static Lit Draw(gfx::Primitive primitive, std::initializer_list<std::pair<float, float>> at) {
    gfx::Device& g = gfx::Current();
    g.Clear();
    g.Begin(primitive);
    for (const auto& p : at) g.Vertex(p.first, p.second);
    g.End();
    g.Flush();
    constexpr int kSide = 32;
    unsigned char rgb[kSide * kSide * 3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    Lit lit;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (rgb[(y * kSide + x) * 3]) lit.insert({x, y});
    return lit;
  }
};

TEST_F(RasterRulesTest, PointLightsThePixelTheRuleNames) {
  // x across a pixel in steps of 1/1024 (four to a grid step, so ties and
  // both ways of rounding), y through every such step too, in another order.
  for (int k = 0; k <= 1024; ++k) {
    const float x = 10.0f + k / 1024.0f, y = 20.0f + (k * 37 % 1024) / 1024.0f;
    const gfx::exact::Pixel p = gfx::exact::PointPixel(x, y);
    ASSERT_EQ(Draw(gfx::Primitive::Points, {{x, y}}), (Lit{{p.x, p.y}})) << "point at " << x << ", " << y;
  }
}

TEST_F(RasterRulesTest, RowLineLightsThePixelsTheRuleNames) {
  // Rows at their centre, a quarter off it either way, and two grid steps
  // from either border; one end moved across a whole pixel on the grid
  // (borders and diamond edges included), the other fixed; both ways round.
  const float rows[] = {20.5f, 20.25f, 20.75f, 20.0f + 2 * kGrid, 21.0f - 2 * kGrid, 20.1f};
  for (float y : rows)
    for (bool movingEnd : {false, true})
      for (bool leftward : {false, true})
        for (int k = 0; k <= 256; ++k) {
          const float moving = (movingEnd ? 20.0f : 10.0f) + k * kGrid, fixed = movingEnd ? 12.5f : 18.5f;
          float x0 = movingEnd ? fixed : moving, x1 = movingEnd ? moving : fixed;
          if (leftward) std::swap(x0, x1);
          const auto span = gfx::exact::RowLineSpan(x0, y, x1, y);
          ASSERT_TRUE(span) << "a line at y " << y;
          Lit want;
          for (int x = span->x0; x < span->x1; ++x) want.insert({x, span->row});
          ASSERT_EQ(Draw(gfx::Primitive::Lines, {{x0, y}, {x1, y}}), want)
              << "line from " << x0 << " to " << x1 << " at y " << y;
        }
}

}  // namespace
