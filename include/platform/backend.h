// Choosing the drawing backend as the display opens. The demo draws with the
// shader backend where the driver offers an OpenGL 3.3 core context and runs
// the demo's shaders in it, and with the fixed-function pipeline where it does
// not, saying so in one notice. DEMO_GL=fixed, shader or browser in the
// environment forces one; forced, a backend that cannot be had is an error,
// never a fallback.
//
// The choice is a pure function of what was asked and what trying the shaders
// came to, so every case can be checked without a display:
//   BackendChoice first = ChooseBackend(asked, getenv(kBackendVariable), "");
//   ... open first.backend; if the shaders fail, with why ...
//   BackendChoice next = ChooseBackend(asked, getenv(kBackendVariable), why);
#pragma once

#include <string>

#include "platform/platform.h"

// The environment variable that forces a backend.
constexpr const char* kBackendVariable = "DEMO_GL";

// The backend's name as DEMO_GL and demo-capture's --gl spell it: fixed,
// shader or browser (auto for Auto).
const char* BackendName(GLBackend backend);
// The backend named fixed, shader or browser; false for any other name.
bool ParseBackend(const std::string& name, GLBackend& backend);

struct BackendChoice {
  GLBackend backend = GLBackend::Fixed;  // what to open the display with (never Auto)
  std::string error;    // set: no backend can be had, the display cannot open
  std::string notice;   // one line for stderr when falling back to the fixed pipeline, naming why
  std::string warning;  // one line for stderr when DEMO_GL's value is not a backend's name
};

// asked: the hooks' backend, where Auto leaves the choice to DEMO_GL
// (variable: its value, null when unset) and then to the driver.
// shaderFailure: empty until the shader backend was tried and failed; then
// why (its 3.3 core context did not open, or its programs did not compile or
// link), in the words of the step that failed.
BackendChoice ChooseBackend(GLBackend asked, const char* variable, const std::string& shaderFailure);
