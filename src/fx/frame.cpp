// The common effect frame, the screen copy and the textured quad: the OpenGL
// calls that every effect shares.
#include "frame.h"

#include "draw/schedule.h"

namespace fx {

EffectFrame::EffectFrame(bool blend) : skipped_(DrawingSkipped()) {
  if (skipped_) return;
  glPushAttrib(kAllAttribGroups);
  glEnable(GL_TEXTURE_2D);
  if (blend) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
}

void EffectFrame::BeginModelView() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  modelViewPushed_ = true;
}

EffectFrame::~EffectFrame() {
  if (skipped_) return;
  if (modelViewPushed_) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // Brings back the matrix mode, blending, texturing, the binding and the
  // colour, so the 2D layer's memories of them stay true.
  glPopAttrib();
}

void CopyToTexture(unsigned texture, int x, int y, int w, int h) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
}

void CopyScreen() { CopyToTexture(feedback.feedbackTex, 0, 0, int(feedback.screenW), int(feedback.screenH)); }

void DrawQuad(const Rect& position, const Rect& texels, float z) {
  glBegin(GL_QUADS);
  glTexCoord2f(texels.x0, texels.y0);
  glVertex3f(position.x0, position.y0, z);
  glTexCoord2f(texels.x1, texels.y0);
  glVertex3f(position.x1, position.y0, z);
  glTexCoord2f(texels.x1, texels.y1);
  glVertex3f(position.x1, position.y1, z);
  glTexCoord2f(texels.x0, texels.y1);
  glVertex3f(position.x0, position.y1, z);
  glEnd();
}

void DrawScreenQuad() { DrawQuad({-1, -1, 1, 1}, {0, 0, CopyS(), CopyT()}); }

}  // namespace fx
