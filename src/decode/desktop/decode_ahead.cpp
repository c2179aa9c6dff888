// The ring between a sound's decoder and its player. One writer, one reader:
// the writer publishes samples by raising written_ after copying them, the
// reader frees room by raising read_ after copying out, so neither side ever
// takes a lock the other holds.
#include "decode/decode_ahead.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// How often the thread tops the ring up: a small part of the seconds it keeps
// ahead, so a busy machine that delays it many times over still never lets
// the ring run dry.
constexpr auto kTopUpEvery = std::chrono::milliseconds(50);

}  // namespace

DecodeAhead::DecodeAhead(std::unique_ptr<SoundSource> source, bool looped, size_t capacity,
                         std::function<void(const std::string&)> warn)
    : source_(std::move(source)),
      looped_(looped),
      channels_(std::max(1, source_->Channels())),
      ring_(std::max<size_t>(capacity, 1) * size_t(channels_)),
      warn_(std::move(warn)) {}

DecodeAhead::~DecodeAhead() { Stop(); }

size_t DecodeAhead::Buffered() const {
  return size_t(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire)) /
         size_t(channels_);
}

void DecodeAhead::End() { ended_.store(true, std::memory_order_release); }

void DecodeAhead::Fill(size_t frames) {
  const size_t size = ring_.size();
  const size_t wanted = std::min(frames * size_t(channels_), size);
  uint64_t written = written_.load(std::memory_order_relaxed);
  while (!Ended()) {
    const size_t waiting = size_t(written - read_.load(std::memory_order_acquire));
    if (waiting >= wanted) break;
    if (blockAt_ == block_.size()) {
      blockAt_ = 0;
      if (source_->Next(block_)) {
        sinceStart_ = true;
        continue;
      }
      block_.clear();
      if (!source_->Error().empty()) {
        if (warn_) warn_(source_->Error());
        End();
      } else if (!looped_ || !sinceStart_ || !source_->Rewind()) {
        End();
      }
      sinceStart_ = false;
      continue;
    }
    // Copy as much of the block as fits, in at most two runs around the ring.
    size_t n = std::min(block_.size() - blockAt_, size - waiting);
    while (n > 0) {
      const size_t at = size_t(written % size), run = std::min(n, size - at);
      std::memcpy(ring_.data() + at, block_.data() + blockAt_, run * sizeof(int16_t));
      blockAt_ += run;
      written += run;
      n -= run;
    }
    written_.store(written, std::memory_order_release);
  }
}

void DecodeAhead::Read(int16_t* out, size_t samples) {
  // Whether the sound has ended is read first: once it has, every sample it
  // will ever have is counted in written_.
  const bool ended = Ended();
  const uint64_t written = written_.load(std::memory_order_acquire);
  uint64_t read = read_.load(std::memory_order_relaxed);
  const size_t skipped = size_t(std::min<uint64_t>(owed_, written - read));
  read += skipped;
  owed_ -= skipped;
  const size_t size = ring_.size();
  const size_t n = size_t(std::min<uint64_t>(samples, written - read));
  for (size_t done = 0; done < n;) {
    const size_t at = size_t(read % size), run = std::min(n - done, size - at);
    std::memcpy(out + done, ring_.data() + at, run * sizeof(int16_t));
    done += run;
    read += run;
  }
  read_.store(read, std::memory_order_release);
  std::memset(out + n, 0, (samples - n) * sizeof(int16_t));
  if (n < samples && !ended) {
    underruns_.fetch_add(1, std::memory_order_relaxed);
    missed_.fetch_add(long(samples - n), std::memory_order_relaxed);
    owed_ += samples - n;
  }
}

void DecodeAhead::Start(size_t frames) {
  Stop();
  stop_ = false;
  thread_ = std::thread([this, frames] { Run(frames); });
}

void DecodeAhead::Run(size_t frames) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    lock.unlock();
    Fill(frames);
    lock.lock();
    if (Ended()) {
      wake_.wait(lock, [this] { return stop_; });
    } else {
      wake_.wait_for(lock, kTopUpEvery, [this] { return stop_; });
    }
  }
}

void DecodeAhead::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DecodeAhead::Rewind() {
  Stop();
  written_.store(0);
  read_.store(0);
  owed_ = 0;
  block_.clear();
  blockAt_ = 0;
  sinceStart_ = false;
  ended_.store(!source_->Rewind());
}
