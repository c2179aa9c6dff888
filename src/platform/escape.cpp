// The Escape key as the scenes poll it: presses counted between polls (a key
// held down counts once, auto-repeat never), with the hits a hook adds.
#include "platform/input.h"

#include "platform/hooks.h"
#include "shared.h"

namespace platform {
namespace {

Input input;

}  // namespace

Input& InputState() { return input; }

void ResetInput() {
  input = Input();
  ListenForInput();
}

bool WindowHidden() { return input.hidden; }

int TakeEscapeHits() {
  PumpEvents();
  const std::shared_ptr<const PlatformHooks> hooks = HoldHooks();
  if (hooks->escapeHits) input.escapeHits += hooks->escapeHits();
  const int hits = input.escapeHits;
  input.escapeHits = 0;
  return hits;
}

}  // namespace platform
