// Decoding ahead of the player: what the player reads is the sound, sample
// for sample, however the blocks, the reads and the ring's end fall; looped
// sounds start over; the end and a failure give silence; a read that comes
// up short is silent, counted, and does not delay what follows. The stream
// from a file gives block by block what the whole decode gives.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "decode/decode_ahead.h"
#include "decode/sound.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/ogg.h"

namespace {

// Stereo samples 1, 2, 3, ... (never 0, so silence shows), in blocks of a
// given size; optionally failing after some blocks.
class Counting : public SoundSource {
 public:
  Counting(int total, int block, int failAfter = -1) : total_(total), block_(block), failAfter_(failAfter) {}
  int Channels() const override { return 2; }
  bool Next(std::vector<int16_t>& out) override {
    out.clear();
    if (failAfter_ >= 0 && blocks_ == failAfter_) {
      error_ = "damaged audio data";
      return false;
    }
    while (next_ < total_ && out.size() < size_t(block_)) out.push_back(int16_t(++next_));
    ++blocks_;
    return !out.empty();
  }
  const std::string& Error() const override { return error_; }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  int total_, block_, failAfter_, next_ = 0, blocks_ = 0;
  std::string error_;
};

struct Warnings {
  std::vector<std::string> said;
  std::function<void(const std::string&)> Sink() {
    return [this](const std::string& w) { said.push_back(w); };
  }
};

// Reads `samples` samples in reads of `chunk`, topping the ring up to
// `lead` frames before each.
std::vector<int16_t> Play(DecodeAhead& ahead, size_t samples, size_t chunk, size_t lead) {
  std::vector<int16_t> heard(samples);
  for (size_t at = 0; at < samples; at += chunk) {
    ahead.Fill(lead);
    ahead.Read(heard.data() + at, std::min(chunk, samples - at));
  }
  return heard;
}

std::vector<int16_t> Ramp(int from, int to) {  // from..to, then nothing
  std::vector<int16_t> r(size_t(to - from + 1));
  std::iota(r.begin(), r.end(), int16_t(from));
  return r;
}

TEST(DecodeAhead, PlayerHearsTheSoundWhereverBlocksReadsAndTheRingEndFall) {
  const struct {
    const char* name;
    int total, block;
    size_t capacity, chunk, lead;
    bool looped, ends;
    std::vector<int16_t> heard;  // what 30 samples sound like
  } cases[] = {
      {"blocks larger than the ring, odd reads", 40, 14, 3, 5, 3, false, false, Ramp(1, 30)},
      {"ring wraps mid-read", 40, 4, 5, 6, 5, false, false, Ramp(1, 30)},
      {"end, then silence", 20, 6, 8, 4, 8, false, true, [] {
         auto v = Ramp(1, 20);
         v.resize(30, 0);
         return v;
       }()},
      {"looped: starts over with no gap", 12, 5, 4, 7, 4, true, false, [] {
         std::vector<int16_t> v;
         for (int i = 0; i < 30; ++i) v.push_back(int16_t(i % 12 + 1));
         return v;
       }()},
  };
  for (const auto& c : cases) {
    Warnings warnings;
    DecodeAhead ahead(std::make_unique<Counting>(c.total, c.block), c.looped, c.capacity, warnings.Sink());
    EXPECT_EQ(Play(ahead, 30, c.chunk, c.lead), c.heard) << c.name;
    EXPECT_EQ(ahead.Underruns(), 0) << c.name << ": silence after the end is no underrun";
    EXPECT_EQ(ahead.Ended(), c.ends) << c.name;
    EXPECT_TRUE(warnings.said.empty()) << c.name;
  }
}

TEST(DecodeAhead, ShortReadIsSilentCountedAndSkippedSoTheSoundKeepsItsTime) {
  DecodeAhead ahead(std::make_unique<Counting>(100, 4), false, 16, nullptr);
  ahead.Fill(2);  // 4 samples waiting
  std::vector<int16_t> heard(10, -1);
  ahead.Read(heard.data(), 10);
  EXPECT_EQ(heard, std::vector<int16_t>({1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ahead.Underruns(), 1);
  EXPECT_EQ(ahead.MissedSamples(), 6);
  // Samples 5..10 fell in the silence: the next read goes on from 11.
  ahead.Fill(8);
  heard.assign(4, -1);
  ahead.Read(heard.data(), 4);
  EXPECT_EQ(heard, std::vector<int16_t>({11, 12, 13, 14}));
}

TEST(DecodeAhead, FailureMidStreamWarnsOnceThenSilence) {
  Warnings warnings;
  DecodeAhead ahead(std::make_unique<Counting>(100, 4, 2), true, 6, warnings.Sink());
  const std::vector<int16_t> heard = Play(ahead, 20, 3, 6);
  std::vector<int16_t> expected = Ramp(1, 8);
  expected.resize(20, 0);
  EXPECT_EQ(heard, expected);
  ASSERT_EQ(warnings.said.size(), 1u);
  EXPECT_EQ(warnings.said[0], "damaged audio data");
  EXPECT_TRUE(ahead.Ended()) << "a looped sound does not start over after a failure";
  EXPECT_EQ(ahead.Underruns(), 0);
  ahead.Fill(6);
  EXPECT_EQ(warnings.said.size(), 1u);
}

TEST(DecodeAhead, EmptyLoopedSoundEndsAndRewindStartsAgain) {
  DecodeAhead empty(std::make_unique<Counting>(0, 4), true, 8, nullptr);
  empty.Fill(8);  // must return: a looped sound with nothing in it ends
  EXPECT_TRUE(empty.Ended());

  DecodeAhead ahead(std::make_unique<Counting>(10, 4), false, 8, nullptr);
  EXPECT_EQ(Play(ahead, 6, 6, 8), Ramp(1, 6));
  EXPECT_TRUE(ahead.Played());
  ahead.Rewind();
  EXPECT_FALSE(ahead.Played());
  EXPECT_EQ(Play(ahead, 6, 6, 8), Ramp(1, 6));
}

// The thread keeps the ring filled; the test waits on the ring's own state,
// not on time.
TEST(DecodeAhead, ThreadFillsAheadAndStopJoinsIt) {
  DecodeAhead ahead(std::make_unique<Counting>(1000, 7), true, 200, nullptr);
  ahead.Start(200);
  std::vector<int16_t> heard;
  std::vector<int16_t> chunk(9);
  while (heard.size() < 3000) {
    if (ahead.Buffered() * 2 < chunk.size()) {
      std::this_thread::yield();
      continue;
    }
    ahead.Read(chunk.data(), chunk.size());
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  ahead.Stop();
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], int16_t(i % 1000 + 1)) << "at " << i;
  EXPECT_EQ(ahead.Underruns(), 0);
}

// The file's stream, block by block, is the whole decode, and starts over
// the same after a rewind.
TEST(OggVorbisStreamTest, BlocksAddUpToTheWholeDecode) {
  const struct {
    int rate, channels;
  } files[] = {{44100, 2}, {22050, 1}, {48000, 6}};
  for (const auto& f : files) {
    const std::string path = TempPath("stream" + std::to_string(f.channels) + ".ogg");
    WriteOgg(path, f.rate, f.channels, f.rate * 2,
             [&](long i, int c) { return float(0.4 * std::sin(0.02 * double(i) * (c + 1))); });
    PcmData whole;
    std::string error, warning;
    ASSERT_TRUE(DecodeOggVorbisFile(path, whole, error)) << error;
    OggVorbisStream stream;
    ASSERT_TRUE(stream.OpenFile(path, error, warning)) << error;
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_EQ(stream.Rate(), whole.rate);
    EXPECT_EQ(stream.Channels(), whole.channels);
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int16_t> all, block;
      while (stream.Next(block)) all.insert(all.end(), block.begin(), block.end());
      EXPECT_TRUE(stream.Error().empty()) << stream.Error();
      EXPECT_TRUE(all == whole.samples) << f.channels << " channels, pass " << pass;
      ASSERT_TRUE(stream.Rewind());
    }
  }
}

TEST(OggVorbisStreamTest, FilesThatCannotBeStreamedSayWhy) {
  const std::string good = TempPath("streamed.ogg");
  // Noise, so every second takes bytes and a cut falls in the audio.
  WriteOgg(good, 22050, 2, 22050 * 3,
           [](long i, int) { return float((unsigned(i) * 2654435761u >> 16 & 0xFFFF) / 65536.0 - 0.5); });
  const Bytes bytes = ReadAll(good);
  WriteBytes(TempPath("streamed-cut.ogg"), Cut(bytes, 0.7));
  WriteBytes(TempPath("streamed-empty.ogg"), {});
  const struct {
    const char* name;
    bool opens;
    const char* says;
  } cases[] = {{"streamed-missing.ogg", false, ""},
               {"streamed-empty.ogg", false, "empty"},
               {"streamed-cut.ogg", true, "cut short"}};
  for (const auto& c : cases) {
    OggVorbisStream stream;
    std::string error, warning;
    EXPECT_EQ(stream.OpenFile(TempPath(c.name), error, warning), c.opens) << c.name;
    EXPECT_NE((c.opens ? warning : error).find(c.says), std::string::npos) << c.name << ": " << error << warning;
    std::vector<int16_t> block;
    if (c.opens) {
      EXPECT_TRUE(stream.Next(block)) << c.name << ": what there is plays";
    }
  }
}

}  // namespace
