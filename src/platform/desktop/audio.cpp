// The desktop's music, streamed: a decoder keeps some seconds of it decoded
// ahead of the SDL audio callback, on a thread of its own, and the callback
// only copies from that ring, so it never waits, allocates or reads a file.
// The first seconds are decoded before the music plays (beforehand, on a
// second thread started by PrefetchMusic, while the pictures load). One SDL
// audio device is opened, paused, while the music loads, so that PlayMusic
// starts it within one audio buffer. Without an audio device nothing is
// decoded and the demo runs silent.
#include "platform/audio.h"

#include <SDL2/SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "decode/decode_ahead.h"
#include "decode/sound.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Decoded before the music may start, and kept decoded ahead while it plays:
// the decoder is late by seconds before anything is heard missing.
constexpr double kFirstSeconds = 2;
constexpr double kAheadSeconds = 8;

// A music opened and, when an output will read it, decoded ahead.
struct Music {
  std::string path;
  bool looped = false;
  int rate = 0;
  int channels = 0;
  std::unique_ptr<OggVorbisStream> stream;  // until it is handed to ahead
  std::unique_ptr<DecodeAhead> ahead;       // none while nothing reads it
  std::string error, warning;               // from opening it
};

size_t Frames(const Music& music, double seconds) { return size_t(seconds * music.rate); }

// Opens the file: its bytes are kept, its headers read.
bool OpenMusic(Music& music) {
  music.stream = std::make_unique<OggVorbisStream>();
  if (!music.stream->OpenFile(music.path, music.error, music.warning)) {
    music.stream.reset();
    return false;
  }
  music.rate = music.stream->Rate();
  music.channels = music.stream->Channels();
  return true;
}

// Hands the opened music to its decoder and decodes its first seconds. From
// here on only the decoder says anything of a failure, once.
void DecodeFirst(Music& music) {
  const std::string path = music.path;
  music.ahead = std::make_unique<DecodeAhead>(std::move(music.stream), music.looped, Frames(music, kAheadSeconds),
                                              [path](const std::string& error) {
                                                std::fprintf(stderr, "warning: music %s: %s; the rest is silent\n",
                                                             path.c_str(), error.c_str());
                                              });
  music.ahead->Fill(Frames(music, kFirstSeconds));
}

// An opening running ahead of its LoadMusic; the worker owns every field but
// music's path and looped until it is joined. It times itself on the system's
// own clock: the hooks may be replaced while it runs.
struct Prefetch {
  std::thread worker;
  Music music;
  bool opened = false;
  double seconds = 0;
};

// The output and everything it may read. Closed in one order: the device
// first, so its callback has stopped, then the music it was reading (whose
// decoders are joined), then any prefetch.
struct Audio {
  SDL_AudioDeviceID device = 0;
  DecodeAhead* playing = nullptr;
  bool warned = false;
  std::vector<std::unique_ptr<Music>> musics;  // by number - 1
  Prefetch prefetch;

  void Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    playing = nullptr;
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
  const size_t wanted = size_t(length) / sizeof(int16_t);
  if (DecodeAhead* ahead = audio.playing) {
    ahead->Read(out, wanted);
  } else {
    std::memset(out, 0, wanted * sizeof(int16_t));
  }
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
#if defined(__linux__)
void SayNothing(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietAlsa() {
#if defined(__linux__)
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(SayNothing);
#endif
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
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Notice("no audio output");
      return;
    }
  }
  SDL_AudioSpec want{};
  want.freq = music.rate;
  want.format = AUDIO_S16SYS;
  want.channels = Uint8(music.channels);
  want.samples = 1024;
  want.callback = FillAudio;
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!audio.device) Notice("cannot open the audio output");
}

}  // namespace

void PrefetchMusic(const std::string& path, bool looped) {
  audio.DropPrefetch();
  audio.prefetch.music.path = path;
  audio.prefetch.music.looped = looped;
  // Silent, nothing will read the music: it is opened, not decoded.
  const bool decode = !CurrentPlatformHooks().silentAudio;
  audio.prefetch.worker = std::thread([decode] {
    Prefetch& p = audio.prefetch;
    const double started = SystemSeconds();
    p.opened = OpenMusic(p.music);
    if (p.opened && decode) DecodeFirst(p.music);
    p.seconds = SystemSeconds() - started;
  });
}

void DropPrefetch() { audio.DropPrefetch(); }

int LoadMusic(const std::string& path, bool looped, MusicLoad& load) {
  auto music = std::make_unique<Music>();
  bool opened = false;
  const double started = SystemSeconds();
  Prefetch& prefetch = audio.prefetch;
  if (prefetch.worker.joinable() && prefetch.music.path == path && prefetch.music.looped == looped) {
    prefetch.worker.join();
    load.wait = SystemSeconds() - started;
    load.decode = prefetch.seconds;
    opened = prefetch.opened;
    *music = std::move(prefetch.music);
    prefetch = Prefetch();
  } else {
    music->path = path;
    music->looped = looped;
    opened = OpenMusic(*music);
    load.decode = load.wait = SystemSeconds() - started;
  }
  if (!opened) {
    std::fprintf(stderr, "warning: cannot load music %s: %s\n", path.c_str(), music->error.c_str());
    return 0;
  }
  if (!music->warning.empty()) std::fprintf(stderr, "warning: music %s: %s\n", path.c_str(), music->warning.c_str());
  load.rate = music->rate;
  load.channels = music->channels;
  OpenOutputFor(*music);
  if (!audio.device) {
    // Nothing will read it: no decoder, no ring, not even the file's bytes.
    music->ahead.reset();
    music->stream.reset();
  } else if (!music->ahead) {
    const double decodeStarted = SystemSeconds();
    DecodeFirst(*music);
    load.decode += SystemSeconds() - decodeStarted;
    load.wait += SystemSeconds() - decodeStarted;
  }
  if (music->ahead) music->ahead->Start(Frames(*music, kAheadSeconds));
  audio.musics.push_back(std::move(music));
  return int(audio.musics.size());
}

void PlayMusic(int number) {
  if (number <= 0 || size_t(number) > audio.musics.size() || !audio.device) return;
  DecodeAhead* ahead = audio.musics[size_t(number) - 1]->ahead.get();
  if (!ahead) return;
  SDL_LockAudioDevice(audio.device);
  audio.playing = nullptr;
  SDL_UnlockAudioDevice(audio.device);
  // Played before: from the beginning again, its first seconds decoded first.
  if (ahead->Played()) {
    const Music& music = *audio.musics[size_t(number) - 1];
    ahead->Rewind();
    ahead->Fill(Frames(music, kFirstSeconds));
    ahead->Start(Frames(music, kAheadSeconds));
  }
  SDL_LockAudioDevice(audio.device);
  audio.playing = ahead;
  SDL_UnlockAudioDevice(audio.device);
  SDL_PauseAudioDevice(audio.device, 0);
}

void CloseAudio() { audio.Close(); }

}  // namespace platform
