// The feedback textures: their size follows the screen's, their parameters are
// those the effects rely on, and creating them leaves OpenGL as it was.
#include "fx_fixture.h"

namespace {

// Level-0 size and format, level-1 width and the wrap and filter parameters of one texture.
struct TextureFacts {
  GLint width, height, level1Width, format, wrapS, wrapT, mag, min;
};

TextureFacts Facts(unsigned texture) {
  TextureFacts f{};
  // The previous binding comes back when Facts returns, so querying leaves the test's own texture
  // bound.
  const BoundTexture bound(texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &f.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &f.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &f.level1Width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &f.format);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &f.wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &f.wrapT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &f.mag);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f.min);
  return f;
}

class InitFeedbackTest : public FxTest {};

TEST_F(InitFeedbackTest, TexturesTakeTheSmallestFittingPowerOfTwo) {
  // Kept so the demo's textures stand again after the loop deletes every pair it makes.
  const FeedbackState demoTextures = feedback;
  const struct {
    int width, height, texW, texH;  // -1: the size is refused
  } cases[] = {{800, 600, 1024, 1024}, {256, 256, 256, 256},    {257, 100, 512, 256},
               {2048, 2048, 2048, 2048}, {1, 1, 256, 256},      {2049, 600, -1, 1024},
               {600, 2049, 1024, -1},   {0, 0, -1, -1},         {-5, 300, -1, 512}};
  // A texture of the test's own, bound before each call, so the test can tell whether InitFeedback
  // binds it back.
  GLuint bound = 0;
  glGenTextures(1, &bound);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "InitFeedback " << c.width << ", " << c.height);
    glBindTexture(GL_TEXTURE_2D, bound);
    // Set to 4 before each call, so reading 1 afterwards shows InitFeedback changed it and left it
    // so.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Drains earlier errors so the check after InitFeedback sees only errors that call raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    // One refused side refuses the whole call, even when the other would fit, as 2049 x 600 where
    // 600 alone gives 1024.
    const bool fits = c.texW > 0 && c.texH > 0;
    const FeedbackState before = feedback;
    if (!fits) {
      // Refused: no texture made, nothing changed, no error.
      EXPECT_EQ(InitFeedback(c.width, c.height), -1);
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
      EXPECT_EQ(feedback.feedbackTex, before.feedbackTex);
      EXPECT_EQ(feedback.texW, before.texW);
      EXPECT_EQ(feedback.screenW, before.screenW);
      continue;
    }
    EXPECT_EQ(InitFeedback(c.width, c.height), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(feedback.screenW, float(c.width));
    EXPECT_EQ(feedback.screenH, float(c.height));
    EXPECT_EQ(feedback.texW, c.texW);
    EXPECT_EQ(feedback.texH, c.texH);
    EXPECT_NE(feedback.feedbackTex, feedback.feedbackTex2);
    for (unsigned texture : {feedback.feedbackTex, feedback.feedbackTex2}) {
      TextureFacts f = Facts(texture);
      EXPECT_EQ(f.width, c.texW);
      EXPECT_EQ(f.height, c.texH);
      EXPECT_EQ(f.level1Width, 0) << "a mipmap level was allocated";
      EXPECT_EQ(f.format, GL_RGBA);
      EXPECT_EQ(f.wrapS, GL_REPEAT);
      EXPECT_EQ(f.wrapT, GL_REPEAT);
      EXPECT_EQ(f.mag, GL_LINEAR);
      EXPECT_EQ(f.min, GL_LINEAR);
    }
    GLint binding = 0, alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(GLuint(binding), bound) << "the texture binding was not restored";
    EXPECT_EQ(alignment, 1) << "the unpack alignment is client state and stays 1";
    const GLuint made[2] = {feedback.feedbackTex, feedback.feedbackTex2};
    // Each accepted case makes a new pair; deleting it here keeps the cases from piling up
    // textures, while feedback still names the deleted pair until the end.
    glDeleteTextures(2, made);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &bound);
  // Restores the names and sizes the fixture's SetUp checks, so later tests find valid feedback
  // textures.
  feedback = demoTextures;
}

}  // namespace
