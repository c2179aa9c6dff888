// Decoding a sound ahead of its player: a ring buffer that a decoder fills
// some seconds ahead while a player takes samples from it, at its own pace.
//
// The two sides meet only in atomic counters, so the player's side (an audio
// callback) never waits, allocates or reads a file. The decoder's side runs
// on a thread of its own (Start, Stop) or, in tests, by calling Fill.
//
//   DecodeAhead ahead(std::move(source), looped, 8 * rate, warn);
//   ahead.Fill(2 * rate);        // the first seconds, before playing
//   ahead.Start(8 * rate);       // then a thread keeps eight seconds ahead
//   ahead.Read(out, samples);    // in the audio callback
//   ahead.Stop();                // joins the thread (so does the destructor)
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "decode/sound.h"

class DecodeAhead {
 public:
  // capacity: frames the ring holds. warn is called once, on the decoder's
  // side, when the source fails; from then on the sound is silent.
  DecodeAhead(std::unique_ptr<SoundSource> source, bool looped, size_t capacity,
              std::function<void(const std::string&)> warn);
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Decoder's side: decode until `frames` frames (at most the capacity) are
  // waiting to be read, or the sound has ended. Not while the thread runs.
  void Fill(size_t frames);
  // Keep `frames` frames decoded ahead on a thread of its own, until Stop.
  void Start(size_t frames);
  // Join the thread, if one runs.
  void Stop();
  // Back to the start of the sound with nothing decoded: joins the thread,
  // and the player must not read meanwhile.
  void Rewind();

  // Player's side: the next `samples` samples (frames x channels) into out,
  // silence where there are none. Never waits. A shortfall before the sound
  // has ended is an underrun: it is counted, and that many samples are
  // skipped when they arrive, so the sound keeps to the time it has played.
  void Read(int16_t* out, size_t samples);

  int Channels() const { return channels_; }
  // Whether the player has read from it since its start.
  bool Played() const { return read_.load(std::memory_order_acquire) > 0 || Underruns() > 0; }
  // Frames decoded and not read yet.
  size_t Buffered() const;
  // Nothing more will be decoded: the end of an unlooped sound, or a failure.
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  // Reads that came up short before the end, and the samples they lacked.
  long Underruns() const { return underruns_.load(std::memory_order_relaxed); }
  long MissedSamples() const { return missed_.load(std::memory_order_relaxed); }

 private:
  void Run(size_t frames);
  void End();

  std::unique_ptr<SoundSource> source_;
  const bool looped_;
  const int channels_;
  std::vector<int16_t> ring_;  // capacity x channels samples, allocated once
  std::function<void(const std::string&)> warn_;

  // Samples written and read since the start; written_ - read_ are waiting.
  std::atomic<uint64_t> written_{0}, read_{0};
  std::atomic<bool> ended_{false};
  std::atomic<long> underruns_{0}, missed_{0};

  // The decoder's own: the block being written out, and whether anything has
  // come from the source since its start (a looped empty sound ends).
  std::vector<int16_t> block_;
  size_t blockAt_ = 0;
  bool sinceStart_ = false;
  // The player's own: samples an underrun lacked, skipped when they arrive.
  uint64_t owed_ = 0;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};
