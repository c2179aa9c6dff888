// Holding the platform hooks across a call of one of them.
#pragma once

#include <memory>

#include "draw/platform.h"

namespace layer {

// The hooks in force, kept alive for as long as the holder keeps them.
std::shared_ptr<const PlatformHooks> HoldHooks();

}  // namespace layer
