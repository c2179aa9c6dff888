// Thumbnail column: five small copies of the feedback texture stacked near the
// right edge, like a strip of preview frames.
#include "frame.h"

int FxThumbColumn(int copy, int blend, float bright, float x) {
  fx::EffectFrame frame(blend != 0);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  // Without a copy the column shows what the last effect left in the texture.
  device.BindTexture(feedback.feedbackTex);
  if (copy == 1) fx::CopyScreen();
  frame.BeginModelView();
  device.SetBlendFunc(gfx::Factor::One, gfx::Factor::One);
  device.SetColor(bright, bright, bright);
  device.Translate(x, -0.975f, 0);
  for (int i = 0; i < 5; ++i) {
    fx::DrawQuad({0, 0, 0.33f, 0.33f}, {0, 0, fx::CopyS(), fx::CopyT()});
    device.Translate(0, 0.4f, 0);
  }
  return 0;
}
