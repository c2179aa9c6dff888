// The feedback textures every effect copies into and draws from.
#include <initializer_list>

#include "frame.h"

FeedbackState feedback;

int InitFeedback(int width, int height) {
  feedback.screenW = float(width);
  feedback.screenH = float(height);
  feedback.texW = -1;
  feedback.texH = -1;
  for (int c = 256; c <= 2048; c *= 2) {
    if (c >= width && feedback.texW == -1) feedback.texW = c;
    if (c >= height && feedback.texH == -1) feedback.texH = c;
  }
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
