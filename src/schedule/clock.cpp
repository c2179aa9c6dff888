// The monotonic clock that paces Flip, the platform's own or the one a
// platform hook installs.
#include "schedule/clock.h"

#include "platform/clock.h"
#include "platform/platform.h"

double MonotonicSeconds() {
  const auto& now = CurrentPlatformHooks().monotonicNow;
  return now ? now() : platform::SystemSeconds();
}

void WaitUntil(double deadline) {
  if (const auto& wait = CurrentPlatformHooks().waitUntil) {
    wait(deadline);
  } else {
    platform::SystemWaitUntil(deadline);
  }
}
