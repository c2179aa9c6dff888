// Test support: the platform hooks as the tests use them, one member at a
// time, over the test defaults (a headless display, no audio device).
#pragma once

#include <utility>

#include "platform/platform.h"

// The hooks every test starts from: headless and silent, nothing else replaced.
PlatformHooks TestHooks();

template <typename T>
struct Same {
  using type = T;
};

// Replace one member of the hooks in force, keeping the others.
template <typename T>
void SetHook(T PlatformHooks::*member, typename Same<T>::type value) {
  PlatformHooks hooks = CurrentPlatformHooks();
  hooks.*member = std::move(value);
  SetPlatformHooks(std::move(hooks));
}
