// The browser's music: the page fetches and decodes it with Web Audio before
// the demo starts (the browser's own Ogg Vorbis decoder), so loading is
// asking the page whether it has it, and PlayMusic starts it on the page's
// audio context. The samples never enter the program.
#include "platform/audio.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

EM_JS(char*, MusicProblem, (const char* path), {
  var why = Module.demoPlatform.musicProblem(UTF8ToString(path));
  return why === null ? 0 : allocateUTF8(why);
});

EM_JS(void, StartMusic, (const char* path, int looped), { Module.demoPlatform.play(UTF8ToString(path), !!looped); });

struct Music {
  std::string path;  // what the page knows it by
  bool looped = false;
};

// The music loaded, by number - 1.
std::vector<Music> musics;

}  // namespace

// The page has decoded the music already.
void PrefetchMusic(const std::string&, bool) {}
void DropPrefetch() {}

int LoadMusic(const std::string& path, bool looped, MusicLoad&) {
  if (char* why = MusicProblem(path.c_str())) {
    std::fprintf(stderr, "warning: cannot load music %s: %s\n", path.c_str(), why);
    std::free(why);
    return 0;
  }
  musics.push_back(Music{path, looped});
  return int(musics.size());
}

void PlayMusic(int number) {
  if (number <= 0 || size_t(number) > musics.size()) return;
  const Music& music = musics[size_t(number) - 1];
  if (!CurrentPlatformHooks().silentAudio) StartMusic(music.path.c_str(), music.looped);
}

void CloseAudio() { musics.clear(); }

}  // namespace platform
