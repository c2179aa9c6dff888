// Where the demo is, published on the page: the <html> element's data-scene
// attribute carries the scene that plays, for scripts and tests that watch
// it, and the Flips, one a step of a scene's loop, are counted for tools that
// check the steps keep to 60 a second; the presents are counted by the page.
#include <emscripten.h>

#include "../shared.h"

namespace platform {
namespace {

EM_JS(void, PublishScene, (int scene), { Module.demoPlatform.setState('data-scene', String(scene)); });
EM_JS(void, PublishFlips, (double flips), { Module.demoPlatform.flips = flips; });

}  // namespace

void ShowProgress(const Progress& progress, bool sceneChanged) {
  if (sceneChanged) {
    PublishScene(int(progress.scene));
  } else {
    PublishFlips(double(progress.flips));
  }
}

}  // namespace platform
