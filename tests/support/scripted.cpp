// Scripted clock and Escape hits.
#include "support/scripted.h"
#include "support/hooks.h"

#include <algorithm>

ScriptedClock::ScriptedClock(std::vector<int> readings) : state_(std::make_shared<State>()) {
  state_->readings = std::move(readings);
  auto state = state_;
  // The hook captures its own copy of the shared state, so calls() and overruns() read what the
  // installed clock counts.
  SetHook(&PlatformHooks::clock, [state] {
    if (state->next < int(state->readings.size())) return state->readings[size_t(state->next++)];
    ++state->overruns;
    return 1000000000;
  });
}

// Setting this one member to nullptr removes the clock and keeps the other hooks.
ScriptedClock::~ScriptedClock() { SetHook(&PlatformHooks::clock, nullptr); }

ScriptedEscape::ScriptedEscape(std::vector<long> hitFrames) : state_(std::make_shared<State>()) {
  state_->pending = std::move(hitFrames);
  auto state = state_;
  SetHook(&PlatformHooks::escapeHits, [state] {
    ++state->polls;
    long now = FlipCount();
    // Frames after the current flip stay at the front in order, and the due ones gather at the
    // end, where they are counted and erased: pending {3, 1, 5} at FlipCount 3 gives 2 hits and
    // leaves {5}.
    auto due = std::stable_partition(state->pending.begin(), state->pending.end(),
                                     [now](long frame) { return frame > now; });
    int hits = int(state->pending.end() - due);
    state->pending.erase(due, state->pending.end());
    return hits;
  });
}

ScriptedEscape::~ScriptedEscape() { SetHook(&PlatformHooks::escapeHits, nullptr); }

std::vector<int> Readings(int startTime, const std::vector<int>& elapsed) {
  std::vector<int> out;
  out.reserve(elapsed.size());
  // For example, Readings(1000, {0, 16}) gives {1000, 1016}.
  for (int e : elapsed) out.push_back(startTime + e);
  return out;
}
