// The feedback textures every effect copies into and draws from.
#include <initializer_list>

#include "frame.h"

FeedbackState feedback;

namespace {

// The smallest power of two from 256 to 2048 that holds the size; -1 when none does.
int TextureSide(int size) {
  for (int c = 256; c <= 2048; c *= 2)
    if (c >= size) return c;
  return -1;
}

}  // namespace

int InitFeedback(int width, int height) {
  if (width <= 0 || height <= 0 || TextureSide(width) < 0 || TextureSide(height) < 0) return -1;
  feedback.screenW = float(width);
  feedback.screenH = float(height);
  feedback.texW = TextureSide(width);
  feedback.texH = TextureSide(height);
  gfx::Device& g = gfx::Current();
  g.PushState();
  feedback.feedbackTex = g.CreateTexture();
  feedback.feedbackTex2 = g.CreateTexture();
  for (unsigned texture : {feedback.feedbackTex, feedback.feedbackTex2}) {
    g.BindTexture(texture);
    g.SetTextureWrap(gfx::Wrap::Repeat);
    g.SetTextureFilter(gfx::Filter::Linear, gfx::Filter::Linear);
    g.CopyTargetImage(feedback.texW, feedback.texH);
  }
  g.PopState();
  return 0;
}
