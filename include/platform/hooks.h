// Holding the platform hooks across a call of one of them, and telling when
// they were replaced.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The hooks in force, kept alive for as long as the holder keeps them.
std::shared_ptr<const PlatformHooks> HoldHooks();
// A number that changes every time the hooks are replaced.
unsigned long HooksVersion();

}  // namespace platform
