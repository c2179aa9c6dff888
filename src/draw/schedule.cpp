// The frame schedule: Flip hands each shown frame to the sink, waits for its
// slot on the 60 Hz schedule, presents it, and decides whether the next frame
// is drawn: skipped when a skip hook asks, when the schedule must catch up
// after a late frame, or when the window is hidden (nothing would be seen).
#include "draw/schedule.h"

#include <cstdio>
#include <vector>

#include "clock.h"
#include "draw/draw.h"
#include "draw/platform.h"
#include "hooks.h"
#include "input.h"
#include "pacer.h"
#include "pacing.h"
#include "progress.h"
#include "target.h"

namespace {

// Why the frame being drawn is not shown.
enum class Skip { None, CatchUp, Policy, Hidden };

struct Schedule {
  long flips = 0;
  long presents = 0;
  bool paced = false;
  FramePacer pacer;
  Skip skip = Skip::None;
  int catchUpLeft = 0;
  bool warnedBehind = false;
  std::vector<unsigned char> rows;  // the frame handed to the sink, kept to reuse its memory
};

Schedule schedule;

// Whether the frame that the Flip with this index presents is drawn and shown.
void DecideNextFrame(long flip) {
  const PlatformHooks& hooks = CurrentPlatformHooks();
  if (hooks.skip && hooks.skip(flip)) {
    schedule.skip = Skip::Policy;
  } else if (schedule.catchUpLeft > 0) {
    --schedule.catchUpLeft;
    schedule.skip = Skip::CatchUp;
  } else if (!layer::DisplayHeadless() && layer::WindowHidden()) {
    schedule.skip = Skip::Hidden;  // nothing would be seen; keep the schedule, save the work
  } else {
    schedule.skip = Skip::None;
  }
}

// Wait for the frame's slot, then note how late it came and what it owes.
void Pace(int sync, bool present) {
  if (schedule.paced && sync != 0) WaitUntil(schedule.pacer.WaitUntil(MonotonicSeconds()));
  if (present) layer::PresentTarget();
  if (!schedule.paced) return;
  schedule.catchUpLeft = schedule.pacer.Presented(MonotonicSeconds());
  if (schedule.pacer.FallingBehind() && !schedule.warnedBehind) {
    schedule.warnedBehind = true;
    std::fprintf(stderr, "warning: drawing is too slow for 15 frames a second; the demo falls behind its music\n");
  }
}

}  // namespace

namespace layer {

void StartSchedule(bool paced, double period, double waitPeriod) {
  schedule.flips = 0;
  schedule.presents = 0;
  schedule.paced = paced;
  schedule.pacer = FramePacer(period, waitPeriod);
  schedule.catchUpLeft = 0;
  schedule.warnedBehind = false;
  DecideNextFrame(1);
}

void HooksChanged() {
  // A catch-up skip already owed stays.
  if (DisplayOpen() && schedule.skip != Skip::CatchUp) DecideNextFrame(schedule.flips + 1);
}

}  // namespace layer

bool DrawingSkipped() { return schedule.skip != Skip::None; }
long FlipCount() { return schedule.flips; }
long PresentCount() { return schedule.presents; }

void Flip(int sync) {
  if (!layer::DisplayOpen()) return;
  const long flip = ++schedule.flips;
  const std::shared_ptr<const PlatformHooks> held = layer::HoldHooks();
  const PlatformHooks& hooks = *held;
  const bool shown = schedule.skip == Skip::None;
  if (shown && hooks.frameSink) {
    layer::ReadTargetRows(schedule.rows);
    hooks.frameSink(FrameView{schedule.rows.data(), layer::TargetWidth(), layer::TargetHeight(), flip});
  }
  if (shown || schedule.skip == Skip::Hidden) {
    // A hidden window keeps the schedule without presenting.
    Pace(sync, shown);
    if (shown) ++schedule.presents;
  } else if (schedule.skip == Skip::CatchUp) {
    schedule.pacer.Skipped();
  }
  DecideNextFrame(flip + 1);
  layer::PublishProgress(flip, schedule.presents);
  if (hooks.onFlip) hooks.onFlip(FlipEvent{flip, shown});
  layer::PumpEvents();
}
