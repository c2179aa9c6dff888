// Where the demo is, published on the page: the <html> element's data-scene
// attribute carries the scene that plays, for scripts and tests that watch it.
#include <emscripten.h>

#include "../progress.h"
#include "draw/display.h"

namespace {

EM_JS(void, PublishScene, (int scene), { Module.demoPlatform.setState('data-scene', String(scene)); });
EM_JS(void, PublishFlips, (double flips), { Module.demoPlatform.flips = flips; });

}  // namespace

namespace layer {

// The Flips, one a step of a scene's loop, for tools that check the steps
// keep to 60 a second; the presents are counted by the page itself.
void PublishProgress(long flips, long) { PublishFlips(double(flips)); }

}  // namespace layer

void MarkScene(int scene) { PublishScene(scene); }
