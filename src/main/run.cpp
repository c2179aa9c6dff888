// The run driver that the capture tool, showcheck and the browser's stills
// share: installs the virtual clock, a silent Escape and the frame sink, then
// runs the demo's own start-up and sequence until it ends or the last frame
// asked for is done.
#include "main/run.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "draw/draw.h"
#include "main/demo.h"
#include "platform/platform.h"
#include "schedule/schedule.h"

namespace {

// Thrown out of the clock to leave the scenes once the last frame wanted is done.
struct StopCapture {};

// The clock's reading at frame 0; any whole number below 2^24 gives the same frames.
constexpr int kClockBase = 0;

}  // namespace

std::function<bool(long)> SkipAllBut(std::vector<long> wanted) {
  return [wanted = std::move(wanted)](long flip) {
    auto next = std::lower_bound(wanted.begin(), wanted.end(), flip);  // the first wanted at or after flip
    return next == wanted.end() || *next - flip > kFastForwardMargin;
  };
}

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

CaptureResult RunCapture(const CaptureHooks& hooks) {
  CaptureResult result;
  PlatformHooks platform;
  platform.headless = !hooks.shown;
  if (hooks.shown) {
    // A display paces its Flips; on the virtual clock every Flip is on time
    // at once, so none waits and none is skipped to catch up.
    platform.monotonicNow = [] { return double(FlipCount()) / 60.0; };
    platform.waitUntil = [](double) {};
  }
  platform.gl = hooks.gl;
  platform.silentAudio = true;  // the capture plays no sound; the video muxes the music itself
  platform.escapeHits = [] { return 0; };
  // Frame k shows the demo at FrameTime(k): the clock read while frame k + 1
  // is drawn, after the k-th Flip.
  platform.clock = [] { return kClockBase + int(FrameTime(FlipCount())); };
  platform.onFlip = [&](const FlipEvent& flip) {
    if (hooks.onFrameDone) hooks.onFrameDone(flip.index);
    if (hooks.stopAfter >= 0 && flip.index >= hooks.stopAfter) throw StopCapture{};
  };
  if (hooks.onFrame) platform.frameSink = hooks.onFrame;
  // Skipped frames run every scene step but draw nothing, and every frame
  // starts from a cleared target, so the frames after them come out the same.
  if (hooks.skip) platform.skip = hooks.skip;
  SetPlatformHooks(platform);

  try {
    const double started = Now();
    result.started = Startup();
    result.startupSeconds = Now() - started;
    if (!result.started) {
      result.error = "cannot open the display: " + GraphicsError();
    } else {
      if (hooks.onStarted) hooks.onStarted();
      if (hooks.stopAfter != 0) RunScenes(hooks.onScene);
    }
  } catch (const StopCapture&) {
  } catch (const DemoQuit&) {
    result.interrupted = true;
    result.error = "interrupted";
  } catch (const std::runtime_error& e) {
    result.error = e.what();
  }
  result.frames = FlipCount();
  ResetPlatformHooks();
  return result;
}
