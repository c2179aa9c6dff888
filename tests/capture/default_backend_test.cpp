// Without --gl, demo-capture draws as the demo does: through the shaders, or
// through the fixed pipeline with one notice where the driver offers no
// OpenGL 3.3 core context or cannot run the shaders in one. Mesa is made to
// offer less through its version overrides, on the real headless display.
// DEMO_GL forces either backend, --gl forces over DEMO_GL, and a forced
// backend the driver lacks is an error. Which backend drew a still is told by
// its pixels: each run's still is identical to one backend's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "support/headless.h"

namespace {

// No 3.3 core context opens.
const std::string kNoCore = "MESA_GL_VERSION_OVERRIDE=2.1";
// It opens, but compiles no GLSL 3.30.
const std::string kNoGlsl330 = "MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=150";

struct Case {
  std::string env;        // added to an environment without DEMO_GL
  const char* args;       // before --stills
  const char* drawnWith;  // the backend whose still it draws; "" when it must fail
  const char* line;       // the start of its one line of output; "" for none
};

const std::vector<Case> kCases = {
    {"", "", "shader", ""},
    {kNoCore, "", "fixed", "notice: cannot create an OpenGL 3.3 core context ("},
    {kNoGlsl330, "", "fixed", "notice: the OpenGL driver cannot run the demo's shaders ("},
    {"DEMO_GL=fixed", "", "fixed", ""},
    {"DEMO_GL=opengl", "", "shader", "warning: DEMO_GL wants fixed, shader or browser (got 'opengl')"},
    {"DEMO_GL=shader", "--gl fixed", "fixed", ""},
    {"DEMO_GL=fixed", "--gl shader", "shader", ""},
    {"DEMO_GL=fixed " + kNoCore, "", "fixed", ""},
    {"DEMO_GL=shader " + kNoCore, "", "",
     "demo-capture: cannot open the display: cannot draw with the shader backend that DEMO_GL=shader asks for: "
     "cannot create an OpenGL 3.3 core context ("},
    {kNoGlsl330, "--gl shader", "", "demo-capture: cannot open the display: the OpenGL driver cannot run"},
};

// A still the two backends draw differently: the zoom echo of scene 1.
constexpr const char* kStill = "500";
Picture Still(const std::string& dir) { return ReadPicture(dir + "/t000500.png"); }

TEST(DefaultBackend, ShadersWhereTheDriverRunsThemTheFixedPipelineElse) {
  // Each backend's own still, from the driver as it is.
  Picture reference[2];
  const char* names[2] = {"fixed", "shader"};
  for (int i = 0; i < 2; ++i) {
    const std::string dir = TempPath(std::string("default-") + names[i]);
    const Outcome run = Capture(std::string("--gl ") + names[i] + " --stills " + kStill + " --out '" + dir + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    reference[i] = Still(dir);
    ASSERT_EQ(reference[i].width, 800) << names[i];
  }
  ASSERT_NE(reference[0].pixels, reference[1].pixels) << "the still must tell the backends apart";

  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "'" << c.env << "' " << c.args);
    const std::string dir = TempPath("default-case-" + std::to_string(n++));
    const Outcome run = Shell("env -u DEMO_GL " + c.env + " " + CaptureCommand() + " " + c.args +
                              " --stills " + kStill + " --out '" + dir + "'");
    std::istringstream output(run.output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    if (*c.line) {
      ASSERT_EQ(lines.size(), 1u) << run.output;
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    } else {
      EXPECT_EQ(run.output, "");
    }
    if (!*c.drawnWith) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(Still(dir).width, 0) << "a still was written";
      continue;
    }
    ASSERT_EQ(run.status, 0);
    const Picture still = Still(dir);
    EXPECT_TRUE(still.pixels == reference[std::string(c.drawnWith) == "shader"].pixels)
        << "not the still of the " << c.drawnWith << " backend";
  }
}

}  // namespace
