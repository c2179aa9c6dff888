// Colour split: the frame rebuilt on a cleared screen from three additive
// copies, red shifted by (dx, dy), green in place and blue shifted the other way.
#include "frame.h"

int FxRgbSplit(float dx, float dy) {
  fx::EffectFrame frame(true);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  fx::CopyScreen();
  frame.BeginModelView();
  device.Clear();
  device.SetBlendFunc(gfx::Factor::One, gfx::Factor::One);
  const float shifts[3][2] = {{dx, dy}, {0, 0}, {-dx, -dy}};
  const float colors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    device.PushMatrix();
    device.Translate(shifts[k][0], shifts[k][1], 0);
    device.SetColor(colors[k][0], colors[k][1], colors[k][2]);
    fx::DrawScreenQuad();
    device.PopMatrix();
  }
  return 0;
}
