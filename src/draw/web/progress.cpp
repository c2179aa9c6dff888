// Where the demo is, published on the page: the <html> element's data-scene
// attribute carries the scene that plays, for scripts and tests that watch it.
#include <emscripten.h>

#include "../progress.h"
#include "draw/display.h"

namespace {

EM_JS(void, PublishScene, (int scene), { Module.demoPlatform.setState('data-scene', String(scene)); });

}  // namespace

namespace layer {

// The counts change every frame; the page has no use for them.
void PublishProgress(long, long) {}

}  // namespace layer

void MarkScene(int scene) { PublishScene(scene); }
