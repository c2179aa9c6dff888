// The demo's progress record, published by each platform in its own way.
#include "platform/progress.h"

#include "shared.h"

namespace platform {
namespace {

Progress progress;

}  // namespace

void ResetProgress() { progress = Progress(); }

void PublishProgress(long flips, long presents) {
  progress.flips = flips;
  progress.presents = presents;
  ShowProgress(progress, false);
}

}  // namespace platform

void MarkScene(int scene) {
  platform::progress.scene = scene;
  platform::ShowProgress(platform::progress, true);
}
