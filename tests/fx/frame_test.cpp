// The scoped effect frame: what it sets up inside its scope, that leaving the
// scope brings every piece of state and every stack back, and that on a
// skipped frame it touches nothing.
#include <map>
#include <string>
#include <utility>

#include "schedule/schedule.h"
#include "fx/frame.h"
#include "fx_fixture.h"
#include "support/hooks.h"

namespace {

// The state the frame sets up and restores, by name: the depth of every stack,
// the matrix mode, the switches it sets and both matrices.
using GLValues = std::map<std::string, double>;

GLValues FrameState() {
  GLValues v;
  const std::pair<const char*, GLenum> integers[] = {{"attribute stack", GL_ATTRIB_STACK_DEPTH},
                                                     {"projection stack", GL_PROJECTION_STACK_DEPTH},
                                                     {"model-view stack", GL_MODELVIEW_STACK_DEPTH},
                                                     {"matrix mode", GL_MATRIX_MODE}};
  for (const auto& [name, query] : integers) {
    GLint value = 0;
    glGetIntegerv(query, &value);
    v[name] = value;
  }
  const std::pair<const char*, GLenum> switches[] = {
      {"texturing", GL_TEXTURE_2D}, {"blending", GL_BLEND}, {"depth test", GL_DEPTH_TEST}};
  for (const auto& [name, cap] : switches) v[name] = glIsEnabled(cap);
  const std::pair<const char*, GLenum> matrices[] = {{"projection", GL_PROJECTION_MATRIX},
                                                     {"model-view", GL_MODELVIEW_MATRIX}};
  for (const auto& [name, query] : matrices) {
    GLfloat m[16];
    glGetFloatv(query, m);
    for (int i = 0; i < 16; ++i) v[name + std::string(" ") + std::to_string(i)] = m[i];
  }
  return v;
}

bool IsIdentity(const GLValues& v, const std::string& matrix) {
  for (int i = 0; i < 16; ++i)
    if (v.at(matrix + " " + std::to_string(i)) != (i % 5 == 0 ? 1.0 : 0.0)) return false;
  return true;
}

class EffectFrameTest : public FxTest {
 protected:
  // A state unlike the one the frame sets up: depth test on, texturing off,
  // blending the other way, and neither matrix the identity.
  void DisturbState(bool blend) {
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    (blend ? glDisable : glEnable)(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.25f, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(2, 3, 1);
    disturbed_ = true;
  }

  void UndoDisturbance() {
    if (!disturbed_) return;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    disturbed_ = false;
  }

  void TearDown() override {
    UndoDisturbance();
    FxTest::TearDown();
  }

 private:
  bool disturbed_ = false;
};

TEST_F(EffectFrameTest, SetsUpTheFrameAndRestoresEverythingOnLeavingTheScope) {
  SKIP_ON_SHADER_BACKEND();
  for (bool blend : {false, true})
    for (bool modelView : {false, true}) {
      SCOPED_TRACE(testing::Message() << "blend " << blend << ", model-view pushed " << modelView);
      DisturbState(blend);
      const GLValues before = FrameState();
      {
        fx::EffectFrame frame(blend);
        ASSERT_FALSE(frame.Skipped());
        GLValues inside = FrameState();
        EXPECT_EQ(inside["attribute stack"], before.at("attribute stack") + 1);
        EXPECT_EQ(inside["projection stack"], before.at("projection stack") + 1);
        EXPECT_EQ(inside["matrix mode"], GL_PROJECTION) << "left selected for a projection to multiply on";
        EXPECT_EQ(inside["texturing"], 1);
        EXPECT_EQ(inside["blending"], blend);
        EXPECT_EQ(inside["depth test"], 0);
        EXPECT_TRUE(IsIdentity(inside, "projection"));
        if (modelView) {
          frame.BeginModelView();
          GLValues drawing = FrameState();
          EXPECT_EQ(drawing["model-view stack"], before.at("model-view stack") + 1);
          EXPECT_EQ(drawing["matrix mode"], GL_MODELVIEW);
          EXPECT_TRUE(IsIdentity(drawing, "model-view"));
          glTranslatef(0.5f, 0.5f, 0);  // an effect's own transform, gone with the frame
        }
        glMatrixMode(GL_PROJECTION);
        glFrustum(-1, 1, -1, 1, 1, 10);  // likewise
      }
      EXPECT_EQ(FrameState(), before);
      UndoDisturbance();
    }
}

TEST_F(EffectFrameTest, SkippedFrameTouchesNothing) {
  SetHook(&PlatformHooks::skip, [](long) { return true; });
  ASSERT_TRUE(DrawingSkipped());
  DisturbState(true);
  const GLValues before = FrameState();
  {
    fx::EffectFrame frame(true);
    EXPECT_TRUE(frame.Skipped());
    EXPECT_EQ(FrameState(), before);
  }
  EXPECT_EQ(FrameState(), before);
}

}  // namespace
