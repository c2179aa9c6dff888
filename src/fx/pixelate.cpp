// Pixelate: the frame shrunk to a size x size block in the bottom-left corner,
// copied into the second texture and blown up again over the whole screen,
// added to the restored frame or replacing it.
#include "frame.h"

int FxPixelate(float size, int nearest, int overlay, float r, float g, float b) {
  fx::EffectFrame frame(false);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  fx::CopyScreen();
  device.Clear();
  frame.BeginModelView();

  // The shrinking pass draws in the 2D layer's current colour, so the mosaic is
  // tinted by whatever colour the scene last set.
  const float bx = -1.0f + size * 2.0f / feedback.screenW, by = -1.0f + size * 2.0f / feedback.screenH;
  fx::DrawQuad({-1, -1, bx, by}, {0, 0, fx::CopyS(), fx::CopyT()});

  const int block = int(size);
  fx::CopyToTexture(feedback.feedbackTex2, 0, 0, block, block);
  device.SetMagnifyFilter(nearest == 1 ? gfx::Filter::Nearest : gfx::Filter::Linear);

  device.SetColor(1, 1, 1);
  device.SetBlendFunc(gfx::Factor::One, gfx::Factor::One);
  if (overlay == 1) {
    device.BindTexture(feedback.feedbackTex);
    fx::DrawScreenQuad();  // the frame exactly as it was before the clear
    device.SetBlending(true);
  } else {
    device.SetBlending(false);
  }

  device.SetColor(r, g, b);
  device.BindTexture(feedback.feedbackTex2);
  fx::DrawQuad({-1, -1, 1, 1}, {0, 0, size / float(feedback.texW), size / float(feedback.texH)});
  return 0;
}
