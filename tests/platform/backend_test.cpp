// The choice of the drawing backend, case by case: what the hooks ask for,
// DEMO_GL's value, and whether trying the shaders failed.
#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {

constexpr const char* kNoContext =
    "cannot create an OpenGL 3.3 core context (Could not create EGL context (EGL_BAD_MATCH))";
constexpr const char* kNoProgram = "the OpenGL driver cannot run the demo's shaders (vertex shader: 0:1(10): error: "
                                   "GLSL 3.30 is not supported.\n\n)";
constexpr GLBackend Auto = GLBackend::Auto, Fixed = GLBackend::Fixed, Shader = GLBackend::Shader,
                    Browser = GLBackend::BrowserShader;

struct Case {
  GLBackend asked;
  const char* variable;  // DEMO_GL, null when unset
  const char* failure;   // why the shaders failed, "" before they are tried
  GLBackend backend;     // to open the display with, when there is no error
  const char* notice;    // how the notice starts, or "" for none
  const char* warning;   // a part of the warning, or "" for none
  const char* error;     // a part of the error, or "" for none
};

const Case kCases[] = {
    // The demo's own choice: the shaders first, the fixed pipeline after them with a notice.
    {Auto, nullptr, "", Shader, "", "", ""},
    {Auto, "", "", Shader, "", "", ""},
    {Auto, nullptr, kNoContext, Fixed,
     "notice: cannot create an OpenGL 3.3 core context (Could not create EGL context (EGL_BAD_MATCH)); drawing with "
     "the fixed-function pipeline",
     "", ""},
    {Auto, nullptr, kNoProgram, Fixed,
     "notice: the OpenGL driver cannot run the demo's shaders (vertex shader: 0:1(10): error: GLSL 3.30 is not "
     "supported.); drawing with the fixed-function pipeline",
     "", ""},
    // DEMO_GL forces: no shaders tried for fixed, and no fallback from the shaders.
    {Auto, "fixed", "", Fixed, "", "", ""},
    {Auto, "shader", "", Shader, "", "", ""},
    {Auto, "browser", "", Browser, "", "", ""},
    {Auto, "shader", kNoContext, Fixed, "", "",
     "cannot draw with the shader backend that DEMO_GL=shader asks for: cannot create an OpenGL 3.3 core context"},
    {Auto, "browser", kNoProgram, Fixed, "", "", "DEMO_GL=browser asks for: the OpenGL driver cannot run"},
    // A value that names no backend: one warning, then the demo's own choice.
    {Auto, "Shader", "", Shader, "", "DEMO_GL wants fixed, shader or browser (got 'Shader')", ""},
    {Auto, "vulkan", kNoContext, Fixed, "notice: cannot create an OpenGL 3.3 core context", "(got 'vulkan')", ""},
    // The hooks name a backend (a tool's --gl, a test): DEMO_GL is not read.
    {Fixed, "shader", "", Fixed, "", "", ""},
    {Shader, "fixed", "", Shader, "", "", ""},
    {Browser, "vulkan", "", Browser, "", "", ""},
    {Shader, nullptr, kNoContext, Fixed, "", "", kNoContext},
    {Shader, "fixed", kNoProgram, Fixed, "", "", "the OpenGL driver cannot run the demo's shaders"},
};

TEST(BackendChoice, FollowsTheAskingTheVariableAndTheDriver) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "asked " << BackendName(c.asked) << ", DEMO_GL "
                                    << (c.variable ? c.variable : "unset") << ", failure '" << c.failure << "'");
    const BackendChoice choice = ChooseBackend(c.asked, c.variable, c.failure);
    if (*c.error) {
      EXPECT_NE(choice.error.find(c.error), std::string::npos) << choice.error;
      EXPECT_EQ(choice.error.find('\n'), std::string::npos) << choice.error;
    } else {
      EXPECT_EQ(choice.error, "");
      EXPECT_EQ(BackendName(choice.backend), std::string(BackendName(c.backend)));
    }
    if (*c.notice) {
      EXPECT_EQ(choice.notice.rfind(c.notice, 0), 0u) << choice.notice;
    } else {
      EXPECT_EQ(choice.notice, "");
    }
    if (*c.warning) {
      EXPECT_EQ(choice.warning.rfind("warning: ", 0), 0u) << choice.warning;
      EXPECT_NE(choice.warning.find(c.warning), std::string::npos) << choice.warning;
    } else {
      EXPECT_EQ(choice.warning, "");
    }
  }
}

// demo-capture's --gl and DEMO_GL spell the backends alike.
TEST(BackendChoice, NamesReadBackAsTheirBackends) {
  for (GLBackend b : {Fixed, Shader, Browser}) {
    GLBackend read = Auto;
    EXPECT_TRUE(ParseBackend(BackendName(b), read)) << BackendName(b);
    EXPECT_EQ(read, b) << BackendName(b);
  }
  for (const char* name : {"auto", "", "FIXED", " shader", "gl"}) {
    GLBackend read = Auto;
    EXPECT_FALSE(ParseBackend(name, read)) << "'" << name << "'";
    EXPECT_EQ(read, Auto) << "'" << name << "'";
  }
}

}  // namespace
