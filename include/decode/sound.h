// Music decoding: an OGG Vorbis file into signed 16-bit PCM, whole or a block
// at a time.
//
// Depends on libogg and libvorbisfile only. Mono stays mono; stereo stays
// stereo; more channels are mixed down to stereo. A chained file (one stream
// after another) plays every link in the first link's rate and channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PcmData {
  int rate = 0;                  // samples per second
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, frames * channels values
  size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// Decode an OGG Vorbis stream held in memory. On failure returns false and says
// why. When only part of the stream could be decoded, returns true with what was
// decoded and leaves a warning in error.
bool DecodeOggVorbis(const unsigned char* data, size_t size, PcmData& out, std::string& error);

// Read a whole file and decode it.
bool DecodeOggVorbisFile(const std::string& path, PcmData& out, std::string& error);

// A sound read a block at a time.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual int Channels() const = 0;
  // The next block of interleaved samples, in place of block's contents; false
  // at the end of the sound, or where it cannot go on (Error() then says why).
  virtual bool Next(std::vector<int16_t>& block) = 0;
  virtual const std::string& Error() const = 0;
  // Back to its start; false when it cannot.
  virtual bool Rewind() = 0;
};

// An OGG Vorbis stream decoded a block at a time, a few thousand frames each:
// block after block, the sound DecodeOggVorbis gives whole.
class OggVorbisStream : public SoundSource {
 public:
  OggVorbisStream();
  ~OggVorbisStream() override;
  OggVorbisStream(const OggVorbisStream&) = delete;
  OggVorbisStream& operator=(const OggVorbisStream&) = delete;

  // Read the stream's headers from data, which must outlive the stream.
  // Seekable, vorbisfile first checks the whole file and knows its length;
  // streaming, it reads forward only, as far as the data goes.
  bool Open(const unsigned char* data, size_t size, bool seekable, std::string& error);
  // Read a whole file (the stream keeps its bytes) and open it streaming;
  // a file cut short opens with a warning saying so.
  bool OpenFile(const std::string& path, std::string& error, std::string& warning);

  int Rate() const;
  int Channels() const override;
  // Frames in the whole stream, where vorbisfile knows them ahead (seekable); else 0.
  size_t KnownFrames();
  bool Next(std::vector<int16_t>& block) override;
  const std::string& Error() const override { return error_; }
  bool Rewind() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<unsigned char> owned_;  // the file, when opened from one
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool seekable_ = false;
  std::string error_;
};
