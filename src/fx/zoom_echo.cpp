// Zoom echo: fifteen copies of the frame, each one step further along the view
// axis and turned one step further about it under a perspective projection,
// multiplied by a colour and added.
#include "frame.h"

int FxZoomEcho(float r, float g, float b, float dz, float angle) {
  fx::EffectFrame frame(true);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  // A 4:3 frustum whose plane at z = -1 covers the screen exactly.
  device.Frustum(-0.01f, 0.01f, -0.0075f, 0.0075f, 0.01f, 1135);
  fx::CopyScreen();
  frame.BeginModelView();
  device.SetBlendFunc(gfx::Factor::One, gfx::Factor::One);
  for (int layer = 1; layer <= 15; ++layer) {
    // The transforms accumulate: layer i sits at z = -1 + i dz, turned by i angle.
    device.Translate(0, 0, dz);
    device.Rotate(angle, 0, 0, 1);
    device.SetColor(r, g, b);
    fx::DrawQuad({-1, -0.75f, 1, 0.75f}, {0, 0, fx::CopyS(), fx::CopyT()}, -1);
  }
  return 0;
}
