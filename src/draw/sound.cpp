// Sounds and channels as the scenes hold them; the audio output holds the
// music itself.
#include <memory>
#include <vector>

#include "draw/loading.h"
#include "layer.h"
#include "platform/audio.h"

namespace {

// Every sound and channel lives until the audio output closes.
struct Sounds {
  std::vector<std::unique_ptr<TSound>> sounds;
  std::vector<std::unique_ptr<TChannel>> channels;
};

Sounds loaded;

}  // namespace

namespace draw {

void ReleaseSounds() { loaded = Sounds(); }

}  // namespace draw

int LoadedSounds() { return int(loaded.sounds.size()); }

void PrefetchSound(const std::string& path, int flags) { platform::PrefetchMusic(path, (flags & 1) != 0); }

void DropPrefetchedSound() { platform::DropPrefetch(); }

TSound* LoadSound(const std::string& path, int flags) {
  platform::MusicLoad load;
  const int music = platform::LoadMusic(path, (flags & 1) != 0, load);
  LoadTimes().musicDecode += load.decode;
  LoadTimes().musicWait += load.wait;
  if (!music) return nullptr;
  loaded.sounds.push_back(std::make_unique<TSound>(TSound{music, (flags & 1) != 0, load.rate, load.channels}));
  return loaded.sounds.back().get();
}

TChannel* Play(TSound* sound) {
  if (!sound) return nullptr;
  loaded.channels.push_back(std::make_unique<TChannel>(TChannel{sound}));
  platform::PlayMusic(sound->music);
  return loaded.channels.back().get();
}
