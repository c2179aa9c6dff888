// Start-up: the display, the feedback textures, the 25 picture loads of 23
// files, the music, the scene variables' first values, the scene clock and the
// start of the music, in that order. The pictures are read and decoded a
// little ahead of their loads on a second thread, from before the display
// opens, and the loads decode the ones it has not come to, so both cores
// decode. The music is opened and its first seconds decoded on a third
// thread meanwhile; LoadSound takes the result, and the rest is decoded as it
// plays.
// Whatever an earlier run in the process left open or loaded is shut down
// first, so every run starts as the first did.
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "draw/display.h"
#include "draw/loading.h"
#include "fx/fx.h"
#include "main/demo.h"
#include "main/pictures.h"
#include "scenes/scene_state.h"

namespace {

std::string PathOf(Picture picture) { return std::string("data/") + PictureFile(picture); }

// Every picture load of start-up, in order, and where its image goes. The
// strobe's two files are loaded twice each, for four images; the second load
// of each shares the first one's texture.
struct PictureLoad {
  Picture picture;
  TImage** image;
};
std::vector<PictureLoad> PictureLoads(DemoState& d) {
  std::vector<PictureLoad> loads = {
      {Picture::Kivvi, &d.kivvi},       {Picture::Vortex, &d.vortex},   {Picture::ZorvoGlasses, &d.zorvolasit},
      {Picture::Star, &d.stara},        {Picture::Dancer, &d.tanssija}, {Picture::Train, &d.juna},
      {Picture::Valley, &d.kepra},      {Picture::Plane, &d.lentaja},   {Picture::KiteRunner, &d.lennattaja},
      {Picture::SignNo, &d.signImages[0]}, {Picture::SignYes, &d.signImages[1]},
  };
  for (int i = 0; i < 4; ++i) loads.push_back({Picture(int(Picture::ZorvoDance0) + i), &d.zorvoAnim[i]});
  for (int i = 0; i < 4; ++i) loads.push_back({Picture(int(Picture::MekkoDance0) + i), &d.mekkoAnim[i]});
  for (int i = 0; i < 4; ++i) loads.push_back({i % 2 ? Picture::StrobeDark : Picture::StrobeLight, &d.kivviFlash[i]});
  loads.push_back({Picture::Panorama, &d.fonka});
  loads.push_back({Picture::Scroller, &d.skroll});
  return loads;
}

// A start-up that ends before the music loads (no display, an exception)
// waits for the decodes it started, so no thread outlives it; one that gets
// there has taken every picture, and the pictures' thread has ended.
struct PrefetchGuard {
  bool taken = false;
  ~PrefetchGuard() {
    DropPrefetchedPictures();
    if (!taken) DropPrefetchedSound();
  }
};

}  // namespace

bool Startup() {
  ShutdownPlatform();
  demo = DemoState{};
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // Decoded pictures are allocated on two threads, and the C library keeps a
  // heap per thread, each holding on to what was freed in it. Blocks of a
  // megabyte and more are mapped on their own instead, and go back to the
  // system as they are freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  PrefetchSound(kMusicFile, 0);
  const std::vector<PictureLoad> loads = PictureLoads(demo);
  std::vector<std::string> pictures;
  for (const PictureLoad& load : loads) pictures.push_back(PathOf(load.picture));
  PrefetchPictures(pictures, -1);
  PrefetchGuard prefetch;

  SelectGLDriver(2);
  HideMouse();
  if (!CreateGraphics(ScreenWidth, ScreenHeight, 32, 60, 0)) return false;
  AutoMidHandle(true);
  InitFeedback(800, 600);
  SetClsColor(1, 1, 10);

  for (const PictureLoad& load : loads) *load.image = LoadImage(PathOf(load.picture), -1);
  DropPrefetchedPictures();
  demo.music = LoadSound(kMusicFile, 0);
  prefetch.taken = true;
#if defined(__GLIBC__)
  // The pictures' decoded copies are freed, but the C library keeps the free
  // pages of its heap. The peak comes later, as the scenes draw and the
  // renderer compiles its programs, so those pages are handed back now.
  malloc_trim(0);
#endif

  SetBlend(3);
  demo.startTime = float(Millisecs());
  Play(demo.music);
  return true;
}
