// The demo's pictures by name (pictures.inc lists them), for start-up and the
// picture generator.
#pragma once

enum class Picture {
#define DEMO_PICTURE(name, file) name,
#include "main/pictures.inc"
#undef DEMO_PICTURE
};

constexpr int kPictureCount = 0
#define DEMO_PICTURE(name, file) +1
#include "main/pictures.inc"
#undef DEMO_PICTURE
    ;

// The picture's file name in data/.
constexpr const char* PictureFile(Picture picture) {
  constexpr const char* kFiles[] = {
#define DEMO_PICTURE(name, file) file,
#include "main/pictures.inc"
#undef DEMO_PICTURE
  };
  return kFiles[int(picture)];
}
