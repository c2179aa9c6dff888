// gen-music: synthesises the demo's soundtrack and writes it as Ogg Vorbis.
//   gen-music OUTPUT.ogg
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects.h"
#include "encoder.h"
#include "mixer.h"
#include "song.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ogg\n", argv[0]);
    return 2;
  }
  const auto begin = std::chrono::steady_clock::now();
  const music::Score score = music::Arrange();
  music::MixReport report;
  music::Stereo mix = music::MixSong(score, report);
  const auto mixed = std::chrono::steady_clock::now();

  // The codec lifts the sharpest peaks a little; where what it gives back
  // would peak above the ceiling, the mix is lowered there and encoded again.
  std::string error;
  std::vector<unsigned char> bytes;
  music::Stereo decoded;
  int passes = 0, lowered = 0;
  do {
    if (!music::EncodeOggVorbis(mix, 0.6f, bytes, &decoded, error)) {
      std::fprintf(stderr, "gen-music: %s\n", error.c_str());
      return 1;
    }
    ++passes;
    lowered = music::TameOvershoot(mix, decoded, music::kDecodedCeiling);
  } while (lowered > 0 && passes < 4);
  if (!music::WriteFile(argv[1], bytes, error)) {
    std::fprintf(stderr, "gen-music: %s\n", error.c_str());
    return 1;
  }
  const auto done = std::chrono::steady_clock::now();
  auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::printf(
      "gen-music: %.1f s of audio, peak %.2f dBFS, limiter %.2f dB; mix %.2f s, %d encoding passes %.2f s%s\n",
      double(mix.Frames()) / music::kRate, 20.0 * std::log10(report.peak), report.limiterDb, seconds(begin, mixed),
      passes, seconds(mixed, done), lowered > 0 ? " (peaks still above the ceiling)" : "");
  return 0;
}
