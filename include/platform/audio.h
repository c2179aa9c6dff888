// The audio output: the music loaded (on the desktop opened, its first
// seconds decoded, beforehand on a second thread where asked, and the rest
// decoded as it plays; in the browser decoded by the page) and played through
// one output. Without an audio device the demo runs silent.
#pragma once

#include <string>

namespace platform {

// What a load gave and took.
struct MusicLoad {
  int rate = 0;       // samples per second, where the program decodes it (0 in the browser)
  int channels = 0;   // 1 or 2, likewise
  double decode = 0;  // seconds opening and decoding the first seconds, on the prefetch thread where one ran
  double wait = 0;    // seconds the load held up its caller
};

// Start loading the music at path on a second thread; the next LoadMusic of
// the same path and looping takes its result (same music, same warnings).
void PrefetchMusic(const std::string& path, bool looped);
// Wait for a load that PrefetchMusic started and drop its result.
void DropPrefetch();
// Load the music at path; 0 (after one warning naming the file) when it
// cannot be loaded, otherwise a number that names it until CloseAudio.
int LoadMusic(const std::string& path, bool looped, MusicLoad& load);
// Start the music at once, from its beginning, at full volume.
void PlayMusic(int music);
// Stop the output, then release every music and any prefetch: the output
// never reads a released sample.
void CloseAudio();

}  // namespace platform
