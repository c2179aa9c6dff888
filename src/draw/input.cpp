// The layer's clock and keyboard: the millisecond clock the scenes read (the
// platform's own, or the one a platform hook installs) and the Escape key.
#include "draw/draw.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/platform.h"

int Millisecs() {
  if (const auto& clock = CurrentPlatformHooks().clock) return clock();
  return platform::SystemMillisecs();
}

int KeyHit(int key) { return key == 27 ? platform::TakeEscapeHits() : 0; }
