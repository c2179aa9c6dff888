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

TImage* Load(Picture picture) { return LoadImage(PathOf(picture), -1); }

// The pictures in the order start-up loads them (the strobe's two files
// twice, for four images).
std::vector<Picture> LoadOrder() {
  std::vector<Picture> order = {Picture::Kivvi,  Picture::Vortex,     Picture::ZorvoGlasses, Picture::Star,
                                Picture::Dancer, Picture::Train,      Picture::Valley,       Picture::Plane,
                                Picture::KiteRunner, Picture::SignNo, Picture::SignYes};
  for (int i = 0; i < 4; ++i) order.push_back(Picture(int(Picture::ZorvoDance0) + i));
  for (int i = 0; i < 4; ++i) order.push_back(Picture(int(Picture::MekkoDance0) + i));
  for (int i = 0; i < 4; ++i) order.push_back(i % 2 ? Picture::StrobeDark : Picture::StrobeLight);
  order.push_back(Picture::Panorama);
  order.push_back(Picture::Scroller);
  return order;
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
  std::vector<std::string> pictures;
  for (Picture picture : LoadOrder()) pictures.push_back(PathOf(picture));
  PrefetchPictures(pictures, -1);
  PrefetchGuard prefetch;

  SelectGLDriver(2);
  HideMouse();
  if (!CreateGraphics(ScreenWidth, ScreenHeight, 32, 60, 0)) return false;
  AutoMidHandle(true);
  InitFeedback(800, 600);
  SetClsColor(1, 1, 10);

  demo.kivvi = Load(Picture::Kivvi);
  demo.vortex = Load(Picture::Vortex);
  demo.zorvolasit = Load(Picture::ZorvoGlasses);
  demo.stara = Load(Picture::Star);
  demo.tanssija = Load(Picture::Dancer);
  demo.juna = Load(Picture::Train);
  demo.kepra = Load(Picture::Valley);
  demo.lentaja = Load(Picture::Plane);
  demo.lennattaja = Load(Picture::KiteRunner);

  demo.signImages = {Load(Picture::SignNo), Load(Picture::SignYes)};
  for (int i = 0; i < 4; ++i) demo.zorvoAnim[i] = Load(Picture(int(Picture::ZorvoDance0) + i));
  for (int i = 0; i < 4; ++i) demo.mekkoAnim[i] = Load(Picture(int(Picture::MekkoDance0) + i));
  // Each strobe picture is loaded twice: four images from two files, the
  // second load of each sharing the first one's texture.
  for (int i = 0; i < 4; ++i) demo.kivviFlash[i] = Load(i % 2 ? Picture::StrobeDark : Picture::StrobeLight);

  demo.fonka = Load(Picture::Panorama);
  demo.skroll = Load(Picture::Scroller);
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
