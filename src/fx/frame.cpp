// The common effect frame, the screen copy and the textured quad: the drawing
// calls that every effect shares.
#include "frame.h"

#include "schedule/schedule.h"

namespace fx {

EffectFrame::EffectFrame(bool blend) : device_(gfx::Current()), skipped_(DrawingSkipped()) {
  if (skipped_) return;
  device_.PushState();
  device_.SetTexturing(true);
  device_.SetBlending(blend);
  device_.SetDepthTest(false);
  device_.SelectMatrix(gfx::Matrix::Projection);
  device_.PushMatrix();
  device_.LoadIdentity();
}

void EffectFrame::BeginModelView() {
  device_.SelectMatrix(gfx::Matrix::ModelView);
  device_.PushMatrix();
  device_.LoadIdentity();
  modelViewPushed_ = true;
}

EffectFrame::~EffectFrame() {
  if (skipped_) return;
  if (modelViewPushed_) {
    device_.SelectMatrix(gfx::Matrix::ModelView);
    device_.PopMatrix();
  }
  device_.SelectMatrix(gfx::Matrix::Projection);
  device_.PopMatrix();
  // Brings back the matrix mode, blending, texturing, the binding and the
  // colour, so the 2D layer's memories of them stay true.
  device_.PopState();
}

void CopyToTexture(unsigned texture, int x, int y, int w, int h) {
  gfx::Device& g = gfx::Current();
  g.BindTexture(texture);
  g.CopyToTexture(x, y, w, h);
}

void CopyScreen() { CopyToTexture(feedback.feedbackTex, 0, 0, int(feedback.screenW), int(feedback.screenH)); }

void DrawQuad(const Rect& position, const Rect& texels, float z) {
  gfx::Device& g = gfx::Current();
  g.Begin(gfx::Primitive::Quads);
  g.Vertex(position.x0, position.y0, z, texels.x0, texels.y0);
  g.Vertex(position.x1, position.y0, z, texels.x1, texels.y0);
  g.Vertex(position.x1, position.y1, z, texels.x1, texels.y1);
  g.Vertex(position.x0, position.y1, z, texels.x0, texels.y1);
  g.End();
}

void DrawScreenQuad() { DrawQuad({-1, -1, 1, 1}, {0, 0, CopyS(), CopyT()}); }

}  // namespace fx
