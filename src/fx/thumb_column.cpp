// Thumbnail column: five small copies of the feedback texture stacked near the
// right edge, like a strip of preview frames.
#include "frame.h"

int FxThumbColumn(int copy, int blend, float bright, float x) {
  fx::EffectFrame frame(blend != 0);
  if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
  // Without a copy the column shows what the last effect left in the texture.
  glBindTexture(GL_TEXTURE_2D, feedback.feedbackTex);
  if (copy == 1) fx::CopyScreen();
  frame.BeginModelView();
  glBlendFunc(GL_ONE, GL_ONE);
  glColor3f(bright, bright, bright);
  glTranslatef(x, -0.975f, 0);
  for (int i = 0; i < 5; ++i) {
    fx::DrawQuad({0, 0, 0.33f, 0.33f}, {0, 0, fx::CopyS(), fx::CopyT()});
    glTranslatef(0, 0.4f, 0);
  }
  return 0;
}
