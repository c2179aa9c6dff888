// Opening and closing the display, and what the display offers beyond
// drawing: reading the target back, waiting for the renderer, naming it,
// resetting the layer's state, and shutting everything down.
#include "draw/display.h"

#include <cstdio>
#include <cstdlib>

#include "draw/loading.h"
#include "gfx/backends.h"
#include "layer.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/progress.h"
#include "schedule/schedule.h"

using draw::layer;

namespace {

// The device for the backend, made in the display's context.
std::unique_ptr<gfx::Device> MakeDevice(GLBackend backend, std::string& error) {
#if defined(__EMSCRIPTEN__)
  // The browser has no fixed-function pipeline: always the shader backend,
  // taking the desktop rasteriser's line ends and rounding itself, so that
  // the page shows the desktop's frames.
  (void)backend;
  const bool shaders = true;
  const gfx::ShaderOptions options = gfx::kBrowserShaderOptions;
#else
  const bool shaders = backend != GLBackend::Fixed;
  const gfx::ShaderOptions options =
      backend == GLBackend::BrowserShader ? gfx::kBrowserShaderOptions : gfx::ShaderOptions{};
#endif
  if (!shaders) return gfx::MakeFixedDevice();
  std::string why;
  std::unique_ptr<gfx::Device> device = gfx::MakeShaderDevice(&why, options);
  if (!device) error = "the OpenGL driver cannot run the demo's shaders (" + why + ")";
  return device;
}

// Open the display with the backend the hooks and DEMO_GL ask for and make its
// device current. Where the shaders were only preferred and their context or
// device cannot be had, the display closes and opens again on the fixed
// pipeline, with one notice saying why.
bool OpenDrawing(int width, int height, bool fullScreen, std::string& error) {
#if defined(__EMSCRIPTEN__)
  // The page has the browser's shaders only, and no environment to ask for another.
  const GLBackend asked = GLBackend::BrowserShader;
  const char* variable = nullptr;
#else
  const GLBackend asked = CurrentPlatformHooks().gl;
  const char* variable = std::getenv(kBackendVariable);
#endif
  std::string shaderFailure;
  // Twice at most: once the shaders have failed the choice is the fixed
  // pipeline or an error.
  for (;;) {
    const BackendChoice choice = ChooseBackend(asked, variable, shaderFailure);
    if (!choice.warning.empty() && shaderFailure.empty()) std::fprintf(stderr, "%s\n", choice.warning.c_str());
    if (!choice.error.empty()) {
      error = choice.error;
      return false;
    }
    const bool shaders = choice.backend != GLBackend::Fixed;
    bool noContext = false;
    if (!platform::OpenDisplay(width, height, fullScreen, choice.backend, error, &noContext)) {
      if (!shaders || !noContext) return false;
      shaderFailure = error;
      continue;
    }
    std::unique_ptr<gfx::Device> device = MakeDevice(choice.backend, error);
    if (!device) {
      platform::CloseDisplay();
      if (!shaders) return false;
      shaderFailure = error;
      continue;
    }
    gfx::SetCurrent(std::move(device));
    layer.backend = choice.backend;
    error.clear();
    if (!choice.notice.empty()) std::fprintf(stderr, "%s\n", choice.notice.c_str());
    return true;
  }
}

bool Fail(const std::string& why) {
  CloseGraphics();
  layer.error = why;
  return false;
}

void ShowTarget() {
  if (gfx::Device* g = draw::Device()) g->Flush();
  platform::PresentTarget();
}

}  // namespace

// The display is always the OpenGL one, double-buffered; the flags add nothing.
void SelectGLDriver(int) {}

void HideMouse() { platform::HideMouse(); }

const std::string& GraphicsError() { return layer.error; }

// Any depth but 0 asks for a full-screen display; 0 for a window. The
// display is always double-buffered: the flags add nothing.
bool CreateGraphics(int width, int height, int depth, int hertz, int /*flags*/) {
  CloseGraphics();
  layer.error.clear();
  std::string error;
  if (!OpenDrawing(width, height, depth != 0, error)) return Fail(error);
  draw::ResetLayerState(width, height);

  // Both buffers start black: clear and present twice without waiting.
  for (int i = 0; i < 2; ++i) {
    Cls();
    ShowTarget();
  }
  const double period = 1.0 / (hertz > 0 ? hertz : 60);
  const double waitPeriod = platform::PacePresents(hertz);
  schedule::Start(hertz > 0 && (!platform::DisplayHeadless() || CurrentPlatformHooks().paced), period, waitPeriod);
  return true;
}

void CloseGraphics() {
  schedule::Stop();
  // The device and the pictures' textures go with the context they were made in.
  platform::MakeContextCurrent();
  draw::ReleaseImages();
  gfx::SetCurrent(nullptr);
  layer.memory = draw::kForgotten;
  platform::CloseDisplay();
}

void ShutdownPlatform() {
  DropPrefetchedPictures();
  CloseGraphics();
  // The audio output stops before the sounds that name its music go.
  platform::Shutdown();
  draw::ReleaseSounds();
  layer = draw::Layer();
}

void ResetDrawingState() {
  if (platform::DisplayOpen()) draw::ResetLayerState(platform::TargetWidth(), platform::TargetHeight());
}

void ReadTarget(std::vector<unsigned char>& rgb) {
  if (!platform::DisplayOpen()) {
    rgb.clear();
    return;
  }
  if (gfx::Device* g = draw::Device()) g->Flush();
  platform::ReadTargetRows(rgb);
}

void FinishDrawing() {
  if (platform::DisplayOpen()) gfx::Finish();
}

std::string RendererName() { return platform::DisplayOpen() ? gfx::RendererName() : ""; }

GLBackend DrawingBackend() { return platform::DisplayOpen() ? layer.backend : GLBackend::Auto; }

void Flip(int sync) {
  if (!platform::DisplayOpen()) return;
  const schedule::FlipStart flip = schedule::BeginFlip();
  const std::shared_ptr<const PlatformHooks> held = platform::HoldHooks();
  const PlatformHooks& hooks = *held;
  if (flip.shown && hooks.frameSink) {
    ReadTarget(layer.rows);
    hooks.frameSink(FrameView{layer.rows.data(), platform::TargetWidth(), platform::TargetHeight(), flip.index});
  }
  schedule::EndFlip(flip.index, sync, ShowTarget);
  platform::PublishProgress(flip.index, PresentCount());
  if (hooks.onFlip) hooks.onFlip(FlipEvent{flip.index, flip.shown});
  platform::PumpEvents();
}
