// The platform hooks: one record of every replaceable service, read where
// each service is used. A hook may install new hooks while it runs (a test's
// frame sink, say): the record it came from stays alive until it returns.
#include "platform/hooks.h"

namespace {

struct Hooks {
  std::shared_ptr<const PlatformHooks> installed = std::make_shared<const PlatformHooks>();
  unsigned long version = 0;
};

Hooks hooks;

}  // namespace

namespace platform {

std::shared_ptr<const PlatformHooks> HoldHooks() { return hooks.installed; }
unsigned long HooksVersion() { return hooks.version; }

}  // namespace platform

void SetPlatformHooks(PlatformHooks newHooks) {
  hooks.installed = std::make_shared<const PlatformHooks>(std::move(newHooks));
  ++hooks.version;
}

const PlatformHooks& CurrentPlatformHooks() { return *hooks.installed; }

void ResetPlatformHooks() { SetPlatformHooks(PlatformHooks()); }
