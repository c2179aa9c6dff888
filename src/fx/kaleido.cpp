// Kaleidoscope: the top-left quarter of the frame drawn into all four
// quarters, mirrored so that they meet at the centre of the screen.
#include "frame.h"

int FxKaleido(int blend, float bright) {
  fx::EffectFrame frame(blend != 0);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  const int w = int(feedback.screenW / 2.0f), h = int(feedback.screenH / 2.0f);
  // Window rows count from the bottom, so (0, h) starts the upper half.
  fx::CopyToTexture(feedback.feedbackTex, 0, h, w, h);
  frame.BeginModelView();
  device.SetBlendFunc(gfx::Factor::One, gfx::Factor::One);
  device.SetColor(bright, bright, bright);
  const float s = fx::CopyS() / 2.0f, t = fx::CopyT() / 2.0f;
  fx::DrawQuad({-1, 0, 0, 1}, {0, 0, s, t});   // top-left, as copied
  fx::DrawQuad({0, 0, 1, 1}, {s, 0, 0, t});    // top-right, mirrored left to right
  fx::DrawQuad({-1, -1, 0, 0}, {0, t, s, 0});  // bottom-left, mirrored top to bottom
  fx::DrawQuad({0, -1, 1, 0}, {s, t, 0, 0});   // bottom-right, mirrored both ways
  return 0;
}
