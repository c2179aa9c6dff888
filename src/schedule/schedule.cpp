// The frame schedule: every Flip waits for its slot on the 60 Hz schedule
// and presents its frame, and the schedule decides whether the next frame is
// drawn: skipped when a skip hook asks, when the schedule must catch up after
// a late frame, or when the window is hidden (nothing would be seen).
#include "schedule/schedule.h"

#include <cstdio>

#include "pacer.h"
#include "platform/display.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "schedule/clock.h"

namespace {

// Why the frame being drawn is not shown.
enum class Skip { None, CatchUp, Policy, Hidden };

struct Schedule {
  bool started = false;
  long flips = 0;
  long presents = 0;
  bool paced = false;
  FramePacer pacer;
  Skip skip = Skip::None;      // of the frame being drawn
  Skip flipping = Skip::None;  // of the frame its Flip is presenting
  int catchUpLeft = 0;
  bool warnedSlow = false;
  unsigned long hooksSeen = 0;  // the hooks the skip was decided under
};

Schedule current;

// Whether the frame that the Flip with this index presents is drawn and shown.
void DecideNextFrame(long flip) {
  const PlatformHooks& hooks = CurrentPlatformHooks();
  current.hooksSeen = platform::HooksVersion();
  if (hooks.skip && hooks.skip(flip)) {
    current.skip = Skip::Policy;
  } else if (current.catchUpLeft > 0) {
    --current.catchUpLeft;
    current.skip = Skip::CatchUp;
  } else if (!platform::DisplayHeadless() && platform::WindowHidden()) {
    current.skip = Skip::Hidden;  // nothing would be seen; keep the schedule, save the work
  } else {
    current.skip = Skip::None;
  }
}

// The skip of the frame being drawn. New hooks apply from the frame now
// being drawn; a catch-up skip already owed stays.
Skip CurrentSkip() {
  if (current.started && current.hooksSeen != platform::HooksVersion() && current.skip != Skip::CatchUp)
    DecideNextFrame(current.flips + 1);
  return current.skip;
}

// Wait for the frame's slot, then note how late it came and what it owes.
void Pace(int sync, bool shown, void (*present)()) {
  if (current.paced && sync != 0) WaitUntil(current.pacer.WaitUntil(MonotonicSeconds()));
  if (shown) present();
  if (!current.paced) return;
  current.catchUpLeft = current.pacer.Presented(MonotonicSeconds());
  if (current.pacer.TooSlow() && !current.warnedSlow) {
    current.warnedSlow = true;
    std::fprintf(stderr, "warning: drawing is too slow for 15 frames a second; frames are dropped to keep to the music\n");
  }
}

}  // namespace

namespace schedule {

void Start(bool paced, double period, double waitPeriod) {
  current = Schedule();
  current.started = true;
  current.paced = paced;
  current.pacer = FramePacer(period, waitPeriod);
  DecideNextFrame(1);
}

void Stop() { current = Schedule(); }

FlipStart BeginFlip() {
  current.flipping = CurrentSkip();
  return FlipStart{++current.flips, current.flipping == Skip::None};
}

void EndFlip(long flip, int sync, void (*present)()) {
  const Skip skip = current.flipping;
  const bool shown = skip == Skip::None;
  if (shown || skip == Skip::Hidden) {
    // A hidden window keeps the schedule without presenting.
    Pace(sync, shown, present);
    if (shown) ++current.presents;
  } else if (skip == Skip::CatchUp) {
    current.pacer.Skipped();
  }
  DecideNextFrame(flip + 1);
}

}  // namespace schedule

bool DrawingSkipped() { return CurrentSkip() != Skip::None; }
long FlipCount() { return current.flips; }
long PresentCount() { return current.presents; }
