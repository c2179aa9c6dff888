// Tiles: the frame replaced by a grid of count x count shrunken copies of itself.
#include "frame.h"

int FxTiles(int count) {
  fx::EffectFrame frame(false);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  gfx::Device& device = frame.Device();
  const float n = float(count);
  fx::CopyScreen();
  frame.BeginModelView();
  device.SetColor(1, 1, 1);
  const fx::Rect whole{0, 0, fx::CopyS(), fx::CopyT()};
  const float last = n - 1.0f;
  for (float row = 0.0f; row <= last; row += 1.0f) {
    const float y0 = -1.0f + row / n * 2.0f, y1 = -1.0f + (row + 1.0f) / n * 2.0f;
    for (float column = 0.0f; column <= last; column += 1.0f) {
      const float x0 = -1.0f + column / n * 2.0f, x1 = -1.0f + (column + 1.0f) / n * 2.0f;
      fx::DrawQuad({x0, y0, x1, y1}, whole);
    }
  }
  return 0;
}
