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

// Appends frames (interleaved, in the output's channels) as 16-bit samples.
void AppendSamples(const float* values, size_t count, std::vector<int16_t>& out) {
  const size_t at = out.size();
  out.resize(at + count);
  for (size_t i = 0; i < count; ++i) out[at + i] = ToSample(values[i]);
}

}  // namespace

// One open stream: vorbisfile's state, and what maps each link onto the first
// link's channels and rate.
struct OggVorbisStream::State {
  MemoryStream stream{nullptr, 0, 0};
  OggVorbis_File file{};
  bool opened = false;
  long rate = 0;
  int channels = 0;
  std::vector<float> left, right, mixed, converted;
  int weightsFor = 0;
  int section = -1, link = -1;
  std::unique_ptr<Resampler> resampler;  // while a link of another rate is read
  bool done = false;

  ~State() {
    if (opened) ov_clear(&file);
  }

  // The end of a link: what its resampler still holds.
  void FinishLink(std::vector<int16_t>& block) {
    if (!resampler) return;
    converted.clear();
    resampler->Finish(converted);
    AppendSamples(converted.data(), converted.size(), block);
    resampler.reset();
  }
};

OggVorbisStream::OggVorbisStream() = default;
OggVorbisStream::~OggVorbisStream() = default;

// Seekable, vorbisfile checks the whole file up front and knows its length;
// streaming, it decodes whatever can be read before the data stops, which is
// how a cut-off file still plays.
bool OggVorbisStream::Open(const unsigned char* data, size_t size, bool seekable, std::string& error) {
  data_ = data;
  size_ = size;
  seekable_ = seekable;
  error_.clear();
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.stream = MemoryStream{data, size, 0};
  ov_callbacks callbacks{StreamRead, seekable ? StreamSeek : nullptr, nullptr, seekable ? StreamTell : nullptr};
  const int opened = ov_open_callbacks(&s.stream, &s.file, nullptr, 0, callbacks);
  if (opened < 0) {
    // vorbisfile clears what it opened when it fails.
    state_.reset();
    error = opened == OV_ENOTVORBIS ? "not an OGG Vorbis file"
            : opened == OV_EVERSION ? "unsupported Vorbis version"
                                    : "broken OGG Vorbis headers";
    error_ = error;
    return false;
  }
  s.opened = true;
  // Seekable, vorbisfile may open a chain with its read position past a
  // first link that is a single page of audio; reading from the start keeps it.
  if (seekable) ov_raw_seek(&s.file, 0);
  // Streaming, vorbisfile keeps only the link being read: the first link's
  // format is copied here.
  s.rate = ov_info(&s.file, -1)->rate;
  s.channels = ov_info(&s.file, -1)->channels == 1 ? 1 : 2;
  return true;
}

bool OggVorbisStream::OpenFile(const std::string& path, std::string& error, std::string& warning) {
  warning.clear();
  state_.reset();
  owned_.clear();
  if (!ReadFileBytes(path, owned_, error)) return false;
  if (owned_.empty()) {
    error = "the file is empty";
    return false;
  }
  owned_.shrink_to_fit();
  if (!Open(owned_.data(), owned_.size(), false, error)) return false;
  if (!EndsWithLastPage(owned_.data(), owned_.size())) warning = "the file is cut short; playing what could be decoded";
  return true;
}

int OggVorbisStream::Rate() const { return state_ ? int(state_->rate) : 0; }

int OggVorbisStream::Channels() const { return state_ ? state_->channels : 0; }

size_t OggVorbisStream::KnownFrames() {
  if (!state_ || !seekable_) return 0;
  const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
  return total > 0 ? size_t(total) : 0;
}

bool OggVorbisStream::Next(std::vector<int16_t>& block) {
  block.clear();
  if (!state_) return false;
  State& s = *state_;
  while (block.empty() && !s.done) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&s.file, &pcm, 4096, &s.section);
    if (frames == OV_HOLE) continue;  // a gap in the data: skip it and read on
    if (frames <= 0) {
      if (frames < 0) error_ = "damaged audio data";
      s.FinishLink(block);
      s.done = true;
      break;
    }
    const vorbis_info* info = ov_info(&s.file, s.section);
    if (s.section != s.link) {
      s.FinishLink(block);
      s.link = s.section;
      if (info->rate != s.rate) {
        if (info->rate > s.rate * kMaxRateFactor || s.rate > info->rate * kMaxRateFactor) {
          error_ = "a later link's sample rate (" + std::to_string(info->rate) +
                   " Hz) is too far from the first's (" + std::to_string(s.rate) +
                   " Hz) to convert; it and the rest are dropped";
          s.done = true;
          break;
        }
        s.resampler = std::make_unique<Resampler>(info->rate, s.rate, s.channels);
      }
    }
    if (info->channels != s.weightsFor) {
      MixWeights(info->channels, s.left, s.right);
      s.weightsFor = info->channels;
    }
    s.mixed.resize(size_t(frames) * size_t(s.channels));
    float* dest = s.mixed.data();
    for (long i = 0; i < frames; ++i) {
      float l = 0, r = 0;
      for (int ch = 0; ch < info->channels; ++ch) {
        l += pcm[ch][i] * s.left[size_t(ch)];
        r += pcm[ch][i] * s.right[size_t(ch)];
      }
      if (s.channels == 1) {
        *dest++ = (l + r) * 0.5f;
      } else {
        *dest++ = l;
        *dest++ = r;
      }
    }
    if (s.resampler) {
      s.converted.clear();
      s.resampler->Push(s.mixed.data(), size_t(frames), s.converted);
      AppendSamples(s.converted.data(), s.converted.size(), block);
    } else {
      AppendSamples(s.mixed.data(), s.mixed.size(), block);
    }
  }
  return !block.empty();
}

bool OggVorbisStream::Rewind() {
  if (!data_) return false;
  std::string error;
  return Open(data_, size_, seekable_, error);
}

namespace {

// One pass of decoding, in either of the stream's modes.
bool Decode(const unsigned char* data, size_t size, bool seekable, PcmData& out, std::string& error) {
  out = PcmData();
  error.clear();
  OggVorbisStream stream;
  if (!stream.Open(data, size, seekable, error)) return false;
  out.rate = stream.Rate();
  out.channels = stream.Channels();
  const size_t known = stream.KnownFrames();
  if (known > 0) out.samples.reserve(std::min(known, kMaxFrames) * size_t(out.channels));
  const size_t most = kMaxFrames * size_t(out.channels);
  std::vector<int16_t> block;
  while (out.samples.size() < most && stream.Next(block))
    out.samples.insert(out.samples.end(), block.begin(), block.begin() + std::min(block.size(), most - out.samples.size()));
  error = out.Frames() >= kMaxFrames ? "longer than 20 minutes; the rest is dropped" : stream.Error();
  if (out.samples.empty()) {
    if (error.empty()) error = "no audio in the file";
    out = PcmData();
    return false;
  }
  // Streaming, the length was not known ahead: give back what growing left over.
  out.samples.shrink_to_fit();
  return true;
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
