// The frame every effect wraps around its drawing, and the textured quad every
// effect draws with. Effects draw through the drawing device
// (gfx/gfx.h), on whichever backend the display opened with.
//
// Usage, inside an effect:
//   fx::EffectFrame frame(blend);
//   if (frame.Skipped()) return 0;  // nothing of a skipped frame is shown
//   fx::CopyScreen();
//   frame.BeginModelView();
//   fx::DrawQuad({-1, -1, 1, 1}, {0, 0, fx::CopyS(), fx::CopyT()});
//   return 0;                       // the frame restores everything here
#pragma once

#include "gfx/gfx.h"
#include "fx/fx.h"

namespace fx {

// A scoped effect frame. Unless the frame being drawn is skipped, it saves the
// drawing state the effects change (gfx::Device::PushState), enables
// texturing, enables or disables blending, disables the depth test, and
// pushes and resets the projection matrix (left selected, so an effect may
// multiply a projection onto it). On leaving the scope it pops the model-view
// matrix (when BeginModelView pushed it), then the projection matrix, and
// restores the saved state. On a skipped frame it issues no
// drawing call at all, and the effect must issue none either.
class EffectFrame {
 public:
  explicit EffectFrame(bool blend);
  ~EffectFrame();
  EffectFrame(const EffectFrame&) = delete;
  EffectFrame& operator=(const EffectFrame&) = delete;

  // True when the frame being drawn will not be shown.
  bool Skipped() const { return skipped_; }
  // Push and reset the model-view matrix (left selected).
  void BeginModelView();
  // The device to draw with.
  gfx::Device& Device() const { return device_; }

 private:
  gfx::Device& device_;
  bool skipped_;
  bool modelViewPushed_ = false;
};

// Bind texture and copy the w x h pixels of the screen from window position
// (x, y), counted from the bottom-left corner, into its texel (0, 0).
void CopyToTexture(unsigned texture, int x, int y, int w, int h);
// Bind feedbackTex and copy the whole screen into it.
void CopyScreen();

// The texture coordinates of the far corner of a whole-screen copy.
inline float CopyS() { return feedback.screenW / float(feedback.texW); }
inline float CopyT() { return feedback.screenH / float(feedback.texH); }

// Two corners of a rectangle: (x0, y0) at the bottom-left vertex of a quad,
// (x1, y1) at its top-right one. A texture rectangle may run backwards (x0 > x1
// or y0 > y1) to mirror the picture.
struct Rect {
  float x0, y0, x1, y1;
};

// One textured quad at depth z (normalised device coordinates when both
// matrices are the identity), its vertices bottom-left, bottom-right,
// top-right, top-left, each with the matching corner of texels.
void DrawQuad(const Rect& position, const Rect& texels, float z = 0.0f);
// The copy drawn upright over the whole screen.
void DrawScreenQuad();

}  // namespace fx
