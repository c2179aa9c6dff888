// The browser's clocks: the page's clock, which follows the music once it
// plays, and the wait for a moment on it, which yields to the browser until
// an animation frame near that moment (the scenes' loops are suspended there
// and resumed, so they run unchanged).
#include "platform/clock.h"

#include <emscripten.h>

namespace platform {
namespace {

EM_JS(double, PageSeconds, (), { return Module.demoPlatform.seconds(); });

EM_ASYNC_JS(void, WaitForFrame, (double deadline), { await Module.demoPlatform.waitForFrame(deadline); });

}  // namespace

double SystemSeconds() { return PageSeconds(); }

int SystemMillisecs() {
  const unsigned long long ms = (unsigned long long)(PageSeconds() * 1000.0);
  return int((unsigned)ms);  // wraps like a 32-bit counter
}

void SystemWaitUntil(double deadline) { WaitForFrame(deadline); }

}  // namespace platform
