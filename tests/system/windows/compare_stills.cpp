// Compares two folders of stills, the same file names in each: for each
// picture, the share of pixels where any channel differs by more than a few
// levels. Another compiler's build of the same code on the same renderer may
// round a pixel here and there differently; more than that is a fault.
//
//   compare-stills EXPECTED_DIR ACTUAL_DIR [MAX_PERCENT [LEVELS]]
//
// MAX_PERCENT defaults to 1, LEVELS to 3. Prints one line per picture and
// exits 1 when any is missing, of another size, or off in more pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/image.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: compare-stills EXPECTED_DIR ACTUAL_DIR [MAX_PERCENT [LEVELS]]\n");
    return 2;
  }
  const double maxPercent = argc > 3 ? std::atof(argv[3]) : 1.0;
  const int levels = argc > 4 ? std::atoi(argv[4]) : 3;
  std::vector<fs::path> names;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(argv[1], failed))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
  if (failed || names.empty()) {
    std::printf("FAIL  no stills in %s\n", argv[1]);
    return 1;
  }
  std::sort(names.begin(), names.end());
  int bad = 0;
  for (const fs::path& name : names) {
    Pixmap a, b;
    std::string error;
    if (!DecodeImageFile((fs::path(argv[1]) / name).string(), a, error) ||
        !DecodeImageFile((fs::path(argv[2]) / name).string(), b, error)) {
      std::printf("FAIL  %s: %s\n", name.string().c_str(), error.c_str());
      ++bad;
      continue;
    }
    if (a.width != b.width || a.height != b.height || a.channels != b.channels) {
      std::printf("FAIL  %s: %dx%dx%d against %dx%dx%d\n", name.string().c_str(), b.width, b.height, b.channels,
                  a.width, a.height, a.channels);
      ++bad;
      continue;
    }
    const size_t pixels = size_t(a.width) * size_t(a.height);
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < pixels; ++i) {
      int most = 0;
      for (int c = 0; c < a.channels; ++c) {
        const size_t at = i * size_t(a.channels) + size_t(c);
        most = std::max(most, std::abs(int(a.pixels[at]) - int(b.pixels[at])));
      }
      worst = std::max(worst, most);
      if (most > levels) ++off;
    }
    const double percent = 100.0 * double(off) / double(pixels);
    const bool ok = percent <= maxPercent;
    std::printf("%s  %s: %.3f %% of pixels off by more than %d levels (most %d)\n", ok ? "ok  " : "FAIL",
                name.string().c_str(), percent, levels, worst);
    if (!ok) ++bad;
  }
  return bad ? 1 : 0;
}
