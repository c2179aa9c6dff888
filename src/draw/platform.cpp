// The platform hooks: one record of every replaceable service, read where
// each service is used. A hook may install new hooks while it runs (a test's
// frame sink, say): the record it came from stays alive until it returns.
#include "draw/platform.h"

#include <memory>

#include "hooks.h"
#include "pacing.h"

namespace {

std::shared_ptr<const PlatformHooks> hooks = std::make_shared<const PlatformHooks>();

}  // namespace

namespace layer {

std::shared_ptr<const PlatformHooks> HoldHooks() { return hooks; }

}  // namespace layer

void SetPlatformHooks(PlatformHooks newHooks) {
  hooks = std::make_shared<const PlatformHooks>(std::move(newHooks));
  layer::HooksChanged();
}

const PlatformHooks& CurrentPlatformHooks() { return *hooks; }

void ResetPlatformHooks() { SetPlatformHooks(PlatformHooks()); }
