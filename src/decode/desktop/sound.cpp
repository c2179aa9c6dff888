// Music decoding through vorbisfile, from memory, into 16-bit PCM. Files with
// more than two channels are mixed down to stereo with the usual surround
// weights; every later link of a chained stream is mapped onto the channel
// layout of the first and converted to its rate.
#include "decode/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

#include <vorbis/vorbisfile.h>

#include "decode/image.h"

namespace {

// Longest stream that is decoded: beyond it the rest is dropped, so a hostile
// file cannot take all memory.
constexpr size_t kMaxFrames = size_t(20) * 60 * 48000;

// A later link whose rate is further than this factor from the first link's
// is not converted (nor anything after it): no real file needs it, and the
// work and memory of the conversion grow with the factor.
constexpr long kMaxRateFactor = 64;

struct MemoryStream {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

size_t StreamRead(void* out, size_t size, size_t count, void* source) {
  auto* in = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  size_t items = std::min(count, (in->size - in->pos) / size);
  std::memcpy(out, in->data + in->pos, items * size);
  in->pos += items * size;
  return items;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
  auto* in = static_cast<MemoryStream*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(in->pos) : ogg_int64_t(in->size);
  ogg_int64_t target = base + offset;
  if (target < 0 || target > ogg_int64_t(in->size)) return -1;
  in->pos = size_t(target);
  return 0;
}

long StreamTell(void* source) { return long(static_cast<MemoryStream*>(source)->pos); }

// Weights of each input channel into the left and right output, in the
// channel order that Vorbis defines for one to eight channels.
void MixWeights(int channels, std::vector<float>& left, std::vector<float>& right) {
  const float c = 0.7071f;
  left.assign(size_t(channels), 0.0f);
  right.assign(size_t(channels), 0.0f);
  switch (channels) {
    case 1: left = {1}; right = {1}; break;
    case 2: left = {1, 0}; right = {0, 1}; break;
    case 3: left = {1, c, 0}; right = {0, c, 1}; break;
    case 4: left = {1, 0, c, 0}; right = {0, 1, 0, c}; break;
    case 5: left = {1, c, 0, c, 0}; right = {0, c, 1, 0, c}; break;
    case 6: left = {1, c, 0, c, 0, c}; right = {0, c, 1, 0, c, c}; break;
    case 7: left = {1, c, 0, c, 0, c, c}; right = {0, c, 1, 0, c, c, c}; break;
    case 8: left = {1, c, 0, c, 0, c, 0, c}; right = {0, c, 1, 0, c, 0, c, c}; break;
    default:
      for (int i = 0; i < channels; ++i) (i % 2 ? right : left)[size_t(i)] = 1.0f;
      break;
  }
  float sumL = 0, sumR = 0;
  for (int i = 0; i < channels; ++i) sumL += left[size_t(i)], sumR += right[size_t(i)];
  for (int i = 0; i < channels; ++i) {
    left[size_t(i)] /= sumL;
    right[size_t(i)] /= sumR;
  }
}

int16_t ToSample(float v) {
  float scaled = std::nearbyint(v * 32767.0f);
  if (!(scaled > -32768.0f)) return -32768;
  if (scaled > 32767.0f) return 32767;
  return int16_t(scaled);
}

// Converts one link's sound from its own rate to the output's, a block at a
// time. Each output frame is the input around its instant weighted by a
// windowed sinc: a low-pass whose cutoff sits below the lower of the two
// Nyquist frequencies, so that treble the output cannot carry is dropped
// rather than folded back into false tones (which is what linear
// interpolation does when it lowers the rate). Before and after the link
// there is silence.
class Resampler {
 public:
  Resampler(long from, long to, int channels)
      : from_(from), to_(to), channels_(channels), cutoff_(0.9 * std::min(1.0, double(to) / double(from))) {
    reach_ = int64_t(std::ceil(kCrossings / cutoff_));
    base_ = -reach_;
    input_.assign(size_t(reach_) * size_t(channels_), 0.0f);
    // Output frame k lies at the same fraction of an input frame as frame
    // k + to / gcd: between the usual rates that is a few hundred sets of
    // weights, worked out once.
    phases_ = to / std::gcd(from, to);
    if (phases_ * Taps() <= kMaxCached) {
      cached_.resize(size_t(phases_ * Taps()));
      for (int64_t k = 0; k < phases_; ++k) WeightsAt(k, cached_.data() + k * Taps());
    }
  }

  // Take frames of interleaved input and append the output frames they complete.
  void Push(const float* in, size_t frames, std::vector<float>& out) {
    input_.insert(input_.end(), in, in + frames * size_t(channels_));
    received_ += int64_t(frames);
    Emit(received_, out);
  }

  // The input has ended: append the output frames up to its end.
  void Finish(std::vector<float>& out) {
    input_.resize(input_.size() + size_t(reach_) * size_t(channels_), 0.0f);
    Emit(received_ + reach_, out);
  }

 private:
  static constexpr int kCrossings = 24;                 // zero crossings of the kernel either side
  static constexpr int kSteps = 512;                    // table entries between two crossings
  static constexpr int64_t kMaxCached = int64_t(1) << 20;  // weights kept for a ratio's phases

  // The kernel from 0 to kCrossings zero crossings, kSteps entries apart:
  // sinc times a Blackman window, which keeps what leaks past the cutoff some
  // 70 dB down. Made once, thread-safely (decoding may run on two threads).
  static const std::vector<float>& Kernel() {
    static const std::vector<float> table = [] {
      const double pi = 3.14159265358979;
      std::vector<float> t(size_t(kCrossings * kSteps) + 2, 0.0f);
      t[0] = 1.0f;
      for (int i = 1; i <= kCrossings * kSteps; ++i) {
        const double u = double(i) / kSteps, v = u / kCrossings;
        const double window = 0.42 + 0.5 * std::cos(pi * v) + 0.08 * std::cos(2 * pi * v);
        t[size_t(i)] = float(std::sin(pi * u) / (pi * u) * window);
      }
      return t;
    }();
    return table;
  }

  // Input frames that weigh in one output frame: from its instant's whole
  // frame, reach_ - 1 before to reach_ after.
  int64_t Taps() const { return 2 * reach_; }

  // The weights of output frame k's input frames, summing to one.
  void WeightsAt(int64_t k, float* weights) const {
    const double part = double(k * from_ % to_) / double(to_);
    const std::vector<float>& table = Kernel();
    float sum = 0;
    for (int64_t i = 0; i < Taps(); ++i) {
      const double at = std::fabs(double(i - reach_ + 1) - part) * cutoff_ * kSteps;
      const size_t t = size_t(at);
      const float w = t >= table.size() - 2 ? 0.0f : table[t] + float(at - double(t)) * (table[t + 1] - table[t]);
      weights[i] = w;
      sum += w;
    }
    for (int64_t i = 0; i < Taps(); ++i) weights[i] /= sum;
  }

  // Appends every output frame before the input's end whose input frames are
  // all there (those before `available`).
  void Emit(int64_t available, std::vector<float>& out) {
    scratch_.resize(size_t(Taps()));
    for (;; ++next_) {
      const int64_t whole = next_ * from_ / to_;
      if (whole >= received_ || whole + reach_ >= available) break;
      const float* w = scratch_.data();
      if (cached_.empty()) {
        WeightsAt(next_, scratch_.data());
      } else {
        w = cached_.data() + next_ % phases_ * Taps();
      }
      const float* in = input_.data() + size_t(whole - reach_ + 1 - base_) * size_t(channels_);
      const size_t taps = size_t(Taps());
      float left = 0, right = 0;
      if (channels_ == 2) {
        for (size_t i = 0; i < taps; ++i) {
          left += w[i] * in[2 * i];
          right += w[i] * in[2 * i + 1];
        }
        out.push_back(left);
        out.push_back(right);
      } else {
        for (size_t i = 0; i < taps; ++i) left += w[i] * in[i];
        out.push_back(left);
      }
    }
    const int64_t keep = next_ * from_ / to_ - reach_ + 1;
    if (keep > base_) {
      input_.erase(input_.begin(), input_.begin() + (keep - base_) * channels_);
      base_ = keep;
    }
  }

  long from_, to_;
  int channels_;               // 1 or 2
  double cutoff_;              // of the low-pass, as a fraction of the input's Nyquist frequency
  int64_t reach_;              // input frames either side of an output frame's instant that count
  int64_t phases_;             // output frames before the fractions of input frames repeat
  std::vector<float> cached_;  // the weights of each phase, when there are few
  std::vector<float> scratch_;
  std::vector<float> input_;   // interleaved, from frame base_ on (silence before 0)
  int64_t base_, received_ = 0, next_ = 0;
};

// Appends frames (interleaved, in the output's channels) as 16-bit samples, up
// to the longest stream that is kept; false once that is reached.
bool Append(const float* frames, size_t count, PcmData& out) {
  count = std::min(count, kMaxFrames - out.Frames());
  const size_t at = out.samples.size(), values = count * size_t(out.channels);
  out.samples.resize(at + values);
  for (size_t i = 0; i < values; ++i) out.samples[at + i] = ToSample(frames[i]);
  return out.Frames() < kMaxFrames;
}

}  // namespace

namespace {

// One pass of decoding. Seekable, vorbisfile checks the whole file up front and
// knows its length; streaming, it decodes whatever can be read before the data
// stops, which is how a cut-off file still plays.
bool Decode(const unsigned char* data, size_t size, bool seekable, PcmData& out, std::string& error) {
  out = PcmData();
  error.clear();
  MemoryStream stream{data, size, 0};
  ov_callbacks callbacks{StreamRead, seekable ? StreamSeek : nullptr, nullptr, seekable ? StreamTell : nullptr};
  OggVorbis_File file;
  int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
  if (opened < 0) {
    error = opened == OV_ENOTVORBIS ? "not an OGG Vorbis file"
            : opened == OV_EVERSION ? "unsupported Vorbis version"
                                    : "broken OGG Vorbis headers";
    return false;
  }
  // Seekable, vorbisfile may open a chain with its read position past a
  // first link that is a single page of audio; reading from the start keeps it.
  if (seekable) ov_raw_seek(&file, 0);
  // Streaming, vorbisfile keeps only the link being read: the first link's
  // format is copied here.
  const long rate = ov_info(&file, -1)->rate;
  out.rate = int(rate);
  out.channels = ov_info(&file, -1)->channels == 1 ? 1 : 2;
  ogg_int64_t total = seekable ? ov_pcm_total(&file, -1) : 0;
  if (total > 0) out.samples.reserve(size_t(std::min<ogg_int64_t>(total, kMaxFrames)) * out.channels);

  std::vector<float> left, right, mixed, converted;
  int weightsFor = 0;
  int section = -1, link = -1;
  std::unique_ptr<Resampler> resampler;  // while a link of another rate is read
  bool room = true;
  auto finishLink = [&] {
    if (!resampler) return;
    converted.clear();
    resampler->Finish(converted);
    room = Append(converted.data(), converted.size() / size_t(out.channels), out);
    resampler.reset();
  };
  while (room) {
    float** pcm = nullptr;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == OV_HOLE) continue;  // a gap in the data: skip it and read on
    if (frames < 0) {
      error = "damaged audio data";
      break;
    }
    if (frames == 0) break;
    const vorbis_info* info = ov_info(&file, section);
    if (section != link) {
      finishLink();
      link = section;
      if (info->rate != rate) {
        if (info->rate > rate * kMaxRateFactor || rate > info->rate * kMaxRateFactor) {
          error = "a later link's sample rate (" + std::to_string(info->rate) + " Hz) is too far from the first's (" +
                  std::to_string(rate) + " Hz) to convert; it and the rest are dropped";
          break;
        }
        resampler = std::make_unique<Resampler>(info->rate, rate, out.channels);
      }
    }
    if (info->channels != weightsFor) {
      MixWeights(info->channels, left, right);
      weightsFor = info->channels;
    }
    mixed.resize(size_t(frames) * size_t(out.channels));
    float* dest = mixed.data();
    for (long i = 0; i < frames; ++i) {
      float l = 0, r = 0;
      for (int ch = 0; ch < info->channels; ++ch) {
        l += pcm[ch][i] * left[size_t(ch)];
        r += pcm[ch][i] * right[size_t(ch)];
      }
      if (out.channels == 1) {
        *dest++ = (l + r) * 0.5f;
      } else {
        *dest++ = l;
        *dest++ = r;
      }
    }
    if (resampler) {
      converted.clear();
      resampler->Push(mixed.data(), size_t(frames), converted);
      room = Append(converted.data(), converted.size() / size_t(out.channels), out);
    } else {
      room = Append(mixed.data(), size_t(frames), out);
    }
  }
  finishLink();
  if (out.Frames() >= kMaxFrames) error = "longer than 20 minutes; the rest is dropped";
  ov_clear(&file);
  if (out.samples.empty()) {
    if (error.empty()) error = "no audio in the file";
    out = PcmData();
    return false;
  }
  return true;
}

// Whether the data ends with a whole Ogg page that closes its stream; a file cut
// short ends inside a page or before its last one.
bool EndsWithLastPage(const unsigned char* data, size_t size) {
  if (size < 4) return false;
  for (size_t at = size - 3; at-- > 0;) {
    if (std::memcmp(data + at, "OggS", 4) != 0) continue;
    if (at + 27 > size) return false;
    size_t segments = data[at + 26], length = 27 + segments;
    if (at + length > size) return false;
    for (size_t i = 0; i < segments; ++i) length += data[at + 27 + i];
    return at + length == size && (data[at + 5] & 0x04);
  }
  return false;
}

}  // namespace

bool DecodeOggVorbis(const unsigned char* data, size_t size, PcmData& out, std::string& error) {
  if (size == 0) {
    out = PcmData();
    error = "the file is empty";
    return false;
  }
  if (Decode(data, size, true, out, error) && error.empty()) {
    if (!EndsWithLastPage(data, size)) error = "the file is cut short; playing what could be decoded";
    return true;
  }
  std::string whole = error;
  if (!Decode(data, size, false, out, error)) {
    if (!whole.empty()) error = whole;
    return false;
  }
  if (error.empty()) error = "the file is damaged or cut short; playing what could be decoded";
  return true;
}

bool DecodeOggVorbisFile(const std::string& path, PcmData& out, std::string& error) {
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(path, bytes, error)) {
    out = PcmData();
    return false;
  }
  return DecodeOggVorbis(bytes.data(), bytes.size(), out, error);
}
