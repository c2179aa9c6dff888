// The demo in a browser page. The page calls main once the pictures and the
// music are in: without an argument the demo plays with its music; with one,
// a time in milliseconds, the page shows, paused and silent, the very frame
// that demo-capture --stills writes for that time (the same virtual 60 Hz
// clock and fast-forward). The <html> element's data-state says where it is:
// "playing", then "ended"; "still" once the still is on screen; "failed"
// when the demo cannot run here.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "draw/loading.h"
#include "main/demo.h"
#include "main/run.h"
#include "platform/progress.h"

namespace {

EM_JS(void, SetState, (const char* state), { Module.demoPlatform.setState('data-state', UTF8ToString(state)); });
// What the run has loaded, for the page's tests: a run played again loads
// what the first did and no more.
EM_JS(void, PublishLoaded, (int pictures, int sounds), {
  Module.demoPlatform.loaded = {pictures: pictures, sounds: sounds};
});

int ShowStill(long ms) {
  const long frame = FirstFrameAtOrAfter(ms);
  CaptureHooks hooks;
  hooks.shown = true;
  hooks.onScene = MarkScene;
  hooks.stopAfter = frame;
  hooks.skip = SkipAllBut({frame});
  hooks.onFrameDone = [frame](long done) {
    if (done == frame) SetState("still");
  };
  CaptureResult run = RunCapture(hooks);
  if (run.error.empty() && run.frames < frame)
    run.error = "the demo ends at " + std::to_string(FrameTime(run.frames)) + " ms, before " + std::to_string(ms) + " ms";
  if (run.error.empty()) return 0;
  std::fprintf(stderr, "demo: %s\n", run.error.c_str());
  SetState("failed");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return ShowStill(std::atol(argv[1]));
  SetState("playing");
  const int status = RunDemo([](int scene) {
    if (scene == 1) PublishLoaded(LoadedPictures(), LoadedSounds());
  });
  SetState(status == 0 ? "ended" : "failed");
  return status;
}
