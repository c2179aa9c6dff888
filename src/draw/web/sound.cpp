// The browser's music: the page fetches and decodes it with Web Audio before
// the demo starts (the browser's own Ogg Vorbis decoder), so loading is
// asking the page whether it has it, and Play starts it on the page's audio
// context. The samples never enter the program.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "draw/draw.h"
#include "draw/loading.h"
#include "draw/platform.h"

namespace {

EM_JS(char*, MusicProblem, (const char* path), {
  var why = Module.demoPlatform.musicProblem(UTF8ToString(path));
  return why === null ? 0 : allocateUTF8(why);
});

EM_JS(void, PlayMusic, (const char* path, int looped), { Module.demoPlatform.play(UTF8ToString(path), !!looped); });

// Every sound and channel lives until the program ends, each sound with the
// path the page knows it by.
std::vector<std::unique_ptr<TSound>> sounds;
std::vector<std::unique_ptr<TChannel>> channels;
std::map<const TSound*, std::string> paths;

}  // namespace

// The page has decoded the music already.
void PrefetchSound(const std::string&) {}

TSound* LoadSound(const std::string& path, int flags) {
  if (char* why = MusicProblem(path.c_str())) {
    std::fprintf(stderr, "warning: cannot load music %s: %s\n", path.c_str(), why);
    std::free(why);
    return nullptr;
  }
  sounds.push_back(std::make_unique<TSound>());
  TSound* sound = sounds.back().get();
  sound->looped = (flags & 1) != 0;
  paths[sound] = path;
  return sound;
}

TChannel* Play(TSound* sound) {
  if (!sound) return nullptr;
  channels.push_back(std::make_unique<TChannel>(TChannel{sound}));
  if (!CurrentPlatformHooks().silentAudio) PlayMusic(paths[sound].c_str(), sound->looped);
  return channels.back().get();
}
