// gen-pictures: draws every picture of the demo into the directory named on
// the command line. Deterministic, so the build can rely on identical bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/pictures.h"
#include "pictures.h"

namespace {

// Pairs one picture of the demo's list with the function that draws it; main looks entries up by
// picture, so if a picture were listed twice only its first entry would be used.
struct Drawing {
  Picture picture;
  std::function<Canvas()> draw;
};

// How each picture of the demo's list is drawn.
std::vector<Drawing> AllDrawings() {
  std::vector<Drawing> list = {
      {Picture::Kivvi, DrawKivviPicture},
      {Picture::Vortex, DrawVortex},
      {Picture::ZorvoGlasses, DrawZorvoStanding},
      {Picture::Star, DrawStar},
      {Picture::Dancer, DrawDancer},
      {Picture::Train, DrawTrain},
      {Picture::Valley, DrawNightValley},
      {Picture::Plane, DrawPlane},
      {Picture::KiteRunner, DrawKiteFlyer},
      {Picture::SignNo, [] { return DrawSign(false); }},
      {Picture::SignYes, [] { return DrawSign(true); }},
      {Picture::StrobeLight, [] { return DrawKivviBackdrop(true); }},
      {Picture::StrobeDark, [] { return DrawKivviBackdrop(false); }},
      {Picture::Panorama, DrawPanorama},
      {Picture::Scroller, DrawCredits},
  };
  for (int frame = 0; frame < 4; ++frame) {
    // Each frame's picture is the Dance0 value plus the frame number, so frame 2 becomes
    // ZorvoDance0 + 2. The lambda captures frame by value because it runs later in main, after
    // this loop has ended.
    list.push_back({Picture(int(Picture::ZorvoDance0) + frame), [frame] { return DrawZorvoDance(frame); }});
    list.push_back({Picture(int(Picture::MekkoDance0) + frame), [frame] { return DrawMekkoDance(frame); }});
  }
  return list;
}

// The size check comes first, so a tail longer than s gives false before compare is handed an
// offset before the start of s.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on wrong usage and 1 on any later failure.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // Using the error_code form means failure is reported through ec instead of thrown; a directory
  // that already exists is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "gen-pictures: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const std::vector<Drawing> drawings = AllDrawings();
  // Walks every picture index in order and stops at the first one with no drawing or a failed
  // write, leaving the files already written in place.
  for (int i = 0; i < kPictureCount; ++i) {
    const Picture picture = Picture(i);
    const std::string file = PictureFile(picture);
    auto drawing = std::find_if(drawings.begin(), drawings.end(), [&](const Drawing& d) { return d.picture == picture; });
    if (drawing == drawings.end()) {
      std::fprintf(stderr, "gen-pictures: nothing draws %s\n", file.c_str());
      return 1;
    }
    const std::string path = (dir / file).string();
    Canvas canvas = drawing->draw();
    std::string error;
    // File names ending in ".jpg" are written as JPEG at quality 90, and all other names as PNG.
    const bool ok = EndsWith(file, ".jpg") ? WriteJpeg(canvas, path, 90, error)
                                                   : WritePng(canvas, path, error);
    if (!ok) {
      std::fprintf(stderr, "gen-pictures: %s\n", error.c_str());
      return 1;
    }
  }
  ReleaseFontCaches();
  return 0;
}
