// The desktop's music: decoded completely at load time (or beforehand, on a
// second thread started by PrefetchMusic), played through one SDL audio
// device that is opened, paused, while the music loads, so that PlayMusic
// starts it within one audio buffer. Without an audio device the demo runs
// silent.
#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "decode/sound.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace platform {
namespace {

struct Music {
  PcmData pcm;
  bool looped = false;
};

// A decode running ahead of its LoadMusic; the worker owns every field but
// path until it is joined. It times itself on the system's own clock: the
// hooks may be replaced while it runs.
struct Prefetch {
  std::string path;
  std::thread worker;
  PcmData pcm;
  std::string error;
  bool decoded = false;
  double seconds = 0;
};

// The output and everything it may read. Closed in one order: the device
// first, so its callback has stopped, then the music it was reading.
struct Audio {
  SDL_AudioDeviceID device = 0;
  const Music* playing = nullptr;
  std::atomic<size_t> position{0};  // in samples (frames x channels)
  bool warned = false;
  std::vector<std::unique_ptr<Music>> musics;  // by number - 1
  Prefetch prefetch;

  void Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    playing = nullptr;
    position.store(0);
    warned = false;
    musics.clear();
    DropPrefetch();
  }
  void DropPrefetch() {
    if (prefetch.worker.joinable()) prefetch.worker.join();
    prefetch = Prefetch();
  }
  ~Audio() { Close(); }
};

Audio audio;

void FillAudio(void*, Uint8* stream, int length) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  size_t wanted = size_t(length) / sizeof(int16_t);
  size_t done = 0;
  if (const Music* music = audio.playing) {
    const std::vector<int16_t>& samples = music->pcm.samples;
    size_t pos = audio.position.load(std::memory_order_relaxed);
    while (done < wanted && pos < samples.size()) {
      size_t n = std::min(wanted - done, samples.size() - pos);
      std::memcpy(out + done, samples.data() + pos, n * sizeof(int16_t));
      done += n;
      pos += n;
      if (pos == samples.size() && music->looped) pos = 0;
    }
    audio.position.store(pos, std::memory_order_relaxed);
  }
  std::memset(out + done, 0, (wanted - done) * sizeof(int16_t));
}

void Notice(const char* what) {
  if (audio.warned) return;
  audio.warned = true;
  std::fprintf(stderr, "notice: %s (%s); the demo runs silent\n", what, SDL_GetError());
}

// ALSA's library reports its own failures on stderr through an error handler
// of its own (eight lines of them on a machine without a sound card, before
// our one notice), and SDL opens that library without changing the handler.
// Loading it here first (or finding it already loaded) and giving it a
// handler that says nothing leaves the notice as the only word; SDL then gets
// the same library, which stays loaded with that handler until the process
// ends, so this is done once a process. Without ALSA installed there is
// nothing to quiet.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(SayNothing);
}

// Open a paused device in the music's own format; SDL converts where the
// hardware differs.
void OpenOutputFor(const Music& music) {
  if (audio.device) {
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    audio.playing = nullptr;
  }
  if (CurrentPlatformHooks().silentAudio) return;  // heard by nobody: no device at all
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Notice("no audio output");
      return;
    }
  }
  SDL_AudioSpec want{};
  want.freq = music.pcm.rate;
  want.format = AUDIO_S16SYS;
  want.channels = Uint8(music.pcm.channels);
  want.samples = 1024;
  want.callback = FillAudio;
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!audio.device) Notice("cannot open the audio output");
}

}  // namespace

void PrefetchMusic(const std::string& path) {
  audio.DropPrefetch();
  audio.prefetch.path = path;
  audio.prefetch.worker = std::thread([] {
    Prefetch& p = audio.prefetch;
    const double started = SystemSeconds();
    p.decoded = DecodeOggVorbisFile(p.path, p.pcm, p.error);
    p.seconds = SystemSeconds() - started;
  });
}

void DropPrefetch() { audio.DropPrefetch(); }

int LoadMusic(const std::string& path, bool looped, MusicLoad& load) {
  auto music = std::make_unique<Music>();
  std::string error;
  bool decoded = false;
  const double started = SystemSeconds();
  Prefetch& prefetch = audio.prefetch;
  if (prefetch.worker.joinable() && prefetch.path == path) {
    prefetch.worker.join();
    load.wait = SystemSeconds() - started;
    load.decode = prefetch.seconds;
    decoded = prefetch.decoded;
    music->pcm = std::move(prefetch.pcm);
    error = std::move(prefetch.error);
    prefetch = Prefetch();
  } else {
    decoded = DecodeOggVorbisFile(path, music->pcm, error);
    load.decode = load.wait = SystemSeconds() - started;
  }
  if (!decoded) {
    std::fprintf(stderr, "warning: cannot load music %s: %s\n", path.c_str(), error.c_str());
    return 0;
  }
  if (!error.empty()) std::fprintf(stderr, "warning: music %s: %s\n", path.c_str(), error.c_str());
  music->looped = looped;
  load.rate = music->pcm.rate;
  load.channels = music->pcm.channels;
  OpenOutputFor(*music);
  audio.musics.push_back(std::move(music));
  return int(audio.musics.size());
}

void PlayMusic(int number) {
  if (number <= 0 || size_t(number) > audio.musics.size() || !audio.device) return;
  SDL_LockAudioDevice(audio.device);
  audio.playing = audio.musics[size_t(number) - 1].get();
  audio.position.store(0);
  SDL_UnlockAudioDevice(audio.device);
  SDL_PauseAudioDevice(audio.device, 0);
}

void CloseAudio() { audio.Close(); }

}  // namespace platform
