// The drawing state: clamping of colour and alpha, the drawing matrix, and
// the blend mode and texture memories that skip redundant OpenGL calls.
#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "draw/layer.h"
#include "support/headless.h"

namespace {

// OpenGL's current colour as bytes from 0 to 255, so the tests can compare it with the clamped
// values the layer hands to OpenGL.
struct GLColor {
  int r, g, b, a;
};

GLColor CurrentColor() {
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  // Rounding rather than truncating, because the float OpenGL keeps for a byte n, multiplied back
  // by 255, can land just under n.
  auto byte = [](float v) { return int(std::lround(v * 255.0f)); };
  return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

class StateTest : public DisplayTest {};

// Fixed backend only, since it reads OpenGL's own enable state.
TEST_F(StateTest, StartValuesMatchAFreshDisplay) {
  SKIP_ON_SHADER_BACKEND();
  const TDrawState& s = DrawState();
  EXPECT_EQ(s.color_red, 255);
  EXPECT_EQ(s.color_alpha, 1.0f);
  EXPECT_EQ(s.clscolor_red + s.clscolor_green + s.clscolor_blue, 0);
  EXPECT_EQ(s.blend_mode, 1);
  EXPECT_EQ(s.tform_scale_x, 1.0f);
  EXPECT_EQ(s.tform_ix, 1.0f);
  EXPECT_EQ(s.tform_iy, 0.0f);
  EXPECT_EQ(Memory().blend, 1);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(PixelAt(0, 0), (Rgb{0, 0, 0}));
}

TEST_F(StateTest, ColourIsStoredAsPassedAndClampedForDrawing) {
  SKIP_ON_SHADER_BACKEND();
  SetColor(300, -5, 128);
  EXPECT_EQ(DrawState().color_red, 300);
  EXPECT_EQ(DrawState().color_green, -5);
  GLColor c = CurrentColor();
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 128);
  SetBlend(3);
  DrawRect(10, 10, 5, 5);
  EXPECT_EQ(PixelAt(12, 12), (Rgb{255, 0, 128}));
}

// The alpha byte is the clamped alpha times 255, truncated: 0.5 gives 127.5, so 127; 0.99 gives
// 252.45, so 252; 1.2 clamps to 255; NaN gives 0.
TEST_F(StateTest, AlphaByteIsTheTruncatedClampedAlpha) {
  SKIP_ON_SHADER_BACKEND();
  const struct {
    float alpha;
    int byte;
  } cases[] = {{0.5f, 127}, {1.0f, 255}, {1.2f, 255}, {-0.01f, 0},
               {0.99f, 252}, {0.98f, 249}, {0.97f, 247}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SetAlpha(c.alpha);
    EXPECT_EQ(CurrentColor().a, c.byte) << "alpha " << c.alpha;
  }
  // The stored alpha keeps the value as passed, unlike the byte that reaches OpenGL.
  SetAlpha(-0.01f);
  EXPECT_EQ(DrawState().color_alpha, -0.01f);
}

// A negative alpha clamps to byte 0, so under blend mode 3 the white rectangle adds nothing over
// the 10, 20, 30 beneath it.
TEST_F(StateTest, TransparentDrawsLeaveTheScreenUnchanged) {
  SetBlend(3);
  SetColor(10, 20, 30);
  DrawRect(0, 0, 50, 50);
  SetColor(255, 255, 255);
  SetAlpha(-0.01f);
  DrawRect(0, 0, 50, 50);
  EXPECT_EQ(PixelAt(25, 25), (Rgb{10, 20, 30}));
}

// Each clear channel is clamped for clearing (-4 to 0, 999 to 255), while the state keeps 999.
TEST_F(StateTest, ClearColourIsClampedAndCleared) {
  SetClsColor(1, 1, 10);
  Cls();
  EXPECT_EQ(PixelAt(400, 300), (Rgb{1, 1, 10}));
  SetClsColor(-4, 999, 128);
  Cls();
  EXPECT_EQ(PixelAt(0, 599), (Rgb{0, 255, 128}));
  EXPECT_EQ(DrawState().clscolor_green, 999);
}

// Mode 1 has only the alpha test on; modes 2 and 9 have neither blending nor the alpha test.
TEST_F(StateTest, BlendModesApplyTheirOpenGLState) {
  SKIP_ON_SHADER_BACKEND();
  const struct {
    int mode;
    bool blend, alphaTest;
    GLint src, dst;
  } cases[] = {
      {1, false, true, 0, 0},
      {2, false, false, 0, 0},
      {3, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {4, true, false, GL_SRC_ALPHA, GL_ONE},
      {5, true, false, GL_DST_COLOR, GL_ZERO},
      {9, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SetBlend(c.mode);
    EXPECT_EQ(DrawState().blend_mode, c.mode);
    EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blend) << "mode " << c.mode;
    EXPECT_EQ(bool(glIsEnabled(GL_ALPHA_TEST)), c.alphaTest) << "mode " << c.mode;
    if (c.blend) {
      GLint src = 0, dst = 0;
      glGetIntegerv(GL_BLEND_SRC, &src);
      glGetIntegerv(GL_BLEND_DST, &dst);
      EXPECT_EQ(src, c.src) << "mode " << c.mode;
      EXPECT_EQ(dst, c.dst) << "mode " << c.mode;
    }
  }
}

// glDisable changes OpenGL without updating the layer's memory, so a second SetBlend(3) matches
// the memory and is skipped; going through mode 2 forces the next SetBlend(3) to reach OpenGL.
TEST_F(StateTest, RepeatedBlendModeMakesNoOpenGLCall) {
  SKIP_ON_SHADER_BACKEND();
  SetBlend(3);
  glDisable(GL_BLEND);  // behind the layer's back
  SetBlend(3);
  EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the second SetBlend 3 reached OpenGL";
  SetBlend(2);
  SetBlend(3);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// Mode 1 keeps only fragments at half alpha or above; 0.51 gives byte 130, which passes.
TEST_F(StateTest, MaskedModeDropsFragmentsBelowHalfAlpha) {
  SetBlend(1);
  SetAlpha(0.49f);
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 0, 0}));
  SetAlpha(0.5f);  // alpha byte 127, just below half
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 0, 0}));
  SetAlpha(0.51f);
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{255, 255, 255}));
}

// At 90 degrees with scale (2, 3): ix = cos·2 ≈ 0, iy = −sin·3 = −3, jx = sin·2 = 2, jy = cos·3 ≈
// 0. The reference s sees SetRotation(0) at once because the layer's state is updated in place.
TEST_F(StateTest, DrawingMatrixFollowsRotationAndScale) {
  SetRotation(90);
  SetScale(2, 3);
  const TDrawState& s = DrawState();
  EXPECT_NEAR(s.tform_ix, 0.0f, 1e-6f);
  EXPECT_EQ(s.tform_iy, -3.0f);
  EXPECT_EQ(s.tform_jx, 2.0f);
  EXPECT_NEAR(s.tform_jy, 0.0f, 1e-6f);
  SetRotation(0);
  EXPECT_EQ(s.tform_ix, 2.0f);
  EXPECT_EQ(s.tform_jy, 3.0f);
  EXPECT_EQ(s.tform_iy, -0.0f);
}

// ToInt truncates toward zero and saturates: 1e12 gives INT_MAX, −1e12 gives INT_MIN, and NaN
// gives 0.
TEST(DegreesAndTruncation, SineCosineAndIntegerConversion) {
  EXPECT_EQ(double(Sin(90)), 1.0);
  EXPECT_NEAR(double(Cos(60)), 0.5, 1e-15);
  // Worked in extended precision, 300 x Sin(30) rounds to exactly 150.
  EXPECT_EQ(double(300 * Sin(30)), 150.0);
  const struct {
    double in;
    int out;
  } cases[] = {{2.7, 2}, {-2.7, -2}, {127.5, 127}, {-0.5, 0}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(ToInt(c.in), c.out) << c.in;
}

}  // namespace
