// Loudness, true peak, onsets and spectrum of a stereo recording.
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace measure {
namespace {

constexpr double kPi = 3.14159265358979323846;

// In-place radix-2 FFT of one fixed size, with its twiddle factors made once.
class Fft {
 public:
  explicit Fft(size_t n) : n_(n), twiddle_(n / 2) {
    for (size_t k = 0; k < n / 2; ++k) twiddle_[k] = std::polar(1.0, -2.0 * kPi * double(k) / double(n));
  }
  void Run(std::vector<std::complex<double>>& a) const {
    for (size_t i = 1, j = 0; i < n_; ++i) {
      size_t bit = n_ >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n_; len <<= 1) {
      const size_t stride = n_ / len;
      for (size_t i = 0; i < n_; i += len)
        for (size_t k = 0; k < len / 2; ++k) {
          const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * twiddle_[k * stride];
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
        }
    }
  }

 private:
  size_t n_;
  std::vector<std::complex<double>> twiddle_;
};

std::vector<double> Hann(size_t n) {
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * (double(i) + 0.5) / double(n));
  return w;
}

// Magnitudes of the windowed frame of `mono` centred on sample `centre`
// (samples outside the recording count as silence), scaled so that a
// full-scale sine shows 1.0 in its bin.
void FrameMagnitudes(const std::vector<float>& mono, long centre, const std::vector<double>& window,
                     const Fft& fft, std::vector<std::complex<double>>& scratch, std::vector<double>& mags) {
  const size_t n = window.size();
  const long first = centre - long(n / 2);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const long at = first + long(i);
    const double x = at >= 0 && at < long(mono.size()) ? mono[size_t(at)] : 0.0;
    scratch[i] = {x * window[i], 0.0};
    sum += window[i];
  }
  fft.Run(scratch);
  mags.resize(n / 2);
  for (size_t k = 0; k < n / 2; ++k) mags[k] = std::abs(scratch[k]) * 2.0 / sum;
}

std::vector<float> MonoSum(const Audio& audio, size_t begin, size_t end) {
  std::vector<float> mono(end - begin);
  for (size_t i = begin; i < end; ++i) mono[i - begin] = 0.5f * (audio.l[i] + audio.r[i]);
  return mono;
}

}  // namespace

// The shelf and high-pass are designed from their analogue prototypes with
// the bilinear transform, so they hold at any sample rate; at 48 kHz they
// give the coefficients tabulated for K-weighting.
Biquad KShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = (vh + vb * k / q + k * k) / a0;
  f.b1 = 2.0 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / q + k * k) / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

Biquad KHighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = 1.0;
  f.b1 = -2.0;
  f.b2 = 1.0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

double IntegratedLoudness(const Audio& audio) {
  // Sum of both channels' K-weighted squares in steps of 100 ms; a block
  // is four consecutive steps.
  const size_t step = size_t(std::lround(audio.rate * 0.1));
  const size_t steps = audio.Frames() / step;
  std::vector<double> power(steps, 0.0);
  for (const std::vector<float>* channel : {&audio.l, &audio.r}) {
    Biquad shelf = KShelf(audio.rate), highPass = KHighPass(audio.rate);
    for (size_t s = 0; s < steps; ++s) {
      double sum = 0.0;
      for (size_t i = s * step; i < (s + 1) * step; ++i) {
        const double y = highPass.Process(shelf.Process((*channel)[i]));
        sum += y * y;
      }
      power[s] += sum;
    }
  }
  std::vector<double> blocks;
  for (size_t s = 0; s + 4 <= steps; ++s)
    blocks.push_back((power[s] + power[s + 1] + power[s + 2] + power[s + 3]) / double(4 * step));
  auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    size_t count = 0;
    for (double z : blocks)
      if (z > 0.0 && lufs(z) > gate) {
        sum += z;
        ++count;
      }
    return count ? sum / double(count) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -std::numeric_limits<double>::infinity();
  const double relative = gatedMean(std::max(-70.0, lufs(absolute) - 10.0));
  return lufs(relative);
}

double TruePeakDb(const Audio& audio) {
  // Interpolation kernels for the three points between two samples: a sinc
  // over eight samples on each side, tapered by a Hann window.
  constexpr int kHalf = 8, kPhases = 4;
  double kernel[kPhases][2 * kHalf];
  for (int p = 1; p < kPhases; ++p) {
    const double frac = double(p) / kPhases;
    for (int k = -kHalf + 1; k <= kHalf; ++k) {
      const double x = frac - k;  // distance from sample n + k to the point n + frac
      const double sinc = std::sin(kPi * x) / (kPi * x);
      const double taper = 0.5 + 0.5 * std::cos(kPi * x / kHalf);
      kernel[p][k + kHalf - 1] = sinc * taper;
    }
  }
  double peak = 0.0;
  for (const std::vector<float>* channel : {&audio.l, &audio.r}) {
    const std::vector<float>& x = *channel;
    const long n = long(x.size());
    for (long i = 0; i < n; ++i) {
      peak = std::max(peak, double(std::fabs(x[size_t(i)])));
      for (int p = 1; p < kPhases; ++p) {
        double v = 0.0;
        for (int k = -kHalf + 1; k <= kHalf; ++k) {
          const long at = i + k;
          if (at >= 0 && at < n) v += x[size_t(at)] * kernel[p][k + kHalf - 1];
        }
        peak = std::max(peak, std::fabs(v));
      }
    }
  }
  return 20.0 * std::log10(std::max(peak, 1e-12));
}

double SamplePeakDb(const Audio& audio) {
  float peak = 0.0f;
  for (size_t i = 0; i < audio.Frames(); ++i) peak = std::max({peak, std::fabs(audio.l[i]), std::fabs(audio.r[i])});
  return 20.0 * std::log10(std::max(double(peak), 1e-12));
}

std::vector<Onset> DetectOnsets(const Audio& audio, double from, double to) {
  size_t window = 1;
  while (window < size_t(0.0116 * audio.rate)) window <<= 1;
  const double hop = audio.rate / 1000.0;  // one frame per millisecond
  // The frames reach half a window on either side of the span, and the
  // comparison needs one more window before it.
  const long margin = long(2 * window);
  const long begin = std::max(0L, long(from * audio.rate) - margin);
  const long end = std::min(long(audio.Frames()), long(to * audio.rate) + margin);
  if (end <= begin) return {};
  const std::vector<float> mono = MonoSum(audio, size_t(begin), size_t(end));
  const std::vector<double> hann = Hann(window);
  std::vector<std::complex<double>> scratch(window);
  const Fft fft(window);

  // Octave bands of FFT bins, from the first bin above 0 Hz up to 16 kHz:
  // bins [1, 2), [2, 3), [3, 5), [5, 9), ... A rise counts as much in the
  // bass as in the treble, as it does to the ear; counted bin by bin, the
  // treble's many bins would drown every kick and bass note.
  std::vector<size_t> edges = {1, 2, 3};
  const size_t topBin = std::min(window / 2, size_t(16000.0 * window / audio.rate));
  while (edges.back() < topBin) edges.push_back(std::min(topBin, 2 * edges.back() - 1));
  const size_t bands = edges.size() - 1;
  // Each frame is compared with the frame half a window earlier, so that a
  // sound that starts between them shows as one clear rise.
  const long lag = long(std::lround(0.5 * double(window) / hop));
  const long frames = long(std::ceil((to - from) * 1000.0)) + 1;
  std::vector<std::vector<double>> levels(size_t(frames + lag), std::vector<double>(bands));
  std::vector<double> mags;
  for (long f = -lag; f < frames; ++f) {
    const long centre = long(std::lround(from * audio.rate + double(f) * hop)) - begin;
    FrameMagnitudes(mono, centre, hann, fft, scratch, mags);
    std::vector<double>& db = levels[size_t(f + lag)];
    for (size_t band = 0; band < bands; ++band) {
      double energy = 0.0;
      for (size_t k = edges[band]; k < edges[band + 1]; ++k) energy += mags[k] * mags[k];
      db[band] = 10.0 * std::log10(energy + 1e-8);  // a floor at -80 dB
    }
  }
  std::vector<double> flux(size_t(frames), 0.0);
  for (long f = 0; f < frames; ++f) {
    const std::vector<double>& now = levels[size_t(f + lag)];
    const std::vector<double>& before = levels[size_t(f)];
    double sum = 0.0;
    for (size_t band = 0; band < bands; ++band) sum += std::max(0.0, now[band] - before[band]);
    flux[size_t(f)] = sum;
  }
  // Peaks: the largest value within 20 ms on either side. The rise is
  // largest about when the new sound starts at the centre of the window:
  // its edge there spreads over every band, and the window half a length
  // earlier holds none of it yet.
  std::vector<Onset> onsets;
  const long reach = 20;
  for (long f = 0; f < frames; ++f) {
    bool top = flux[size_t(f)] > 0.0;
    for (long g = std::max(0L, f - reach); top && g <= std::min(frames - 1, f + reach); ++g)
      if (flux[size_t(g)] > flux[size_t(f)] || (flux[size_t(g)] == flux[size_t(f)] && g < f)) top = false;
    if (top) onsets.push_back({from + double(f) / 1000.0, flux[size_t(f)]});
  }
  return onsets;
}

std::vector<BandLevel> OctaveBands(const Audio& audio, double firstHz, int count) {
  constexpr size_t kSize = 4096;
  const std::vector<double> hann = Hann(kSize);
  const std::vector<float> mono = MonoSum(audio, 0, audio.Frames());
  std::vector<double> power(kSize / 2, 0.0);
  std::vector<std::complex<double>> scratch(kSize);
  const Fft fft(kSize);
  std::vector<double> mags;
  size_t frames = 0;
  for (size_t at = kSize / 2; at + kSize / 2 <= mono.size(); at += kSize, ++frames) {
    FrameMagnitudes(mono, long(at), hann, fft, scratch, mags);
    for (size_t k = 0; k < kSize / 2; ++k) power[k] += mags[k] * mags[k];
  }
  std::vector<BandLevel> bands;
  for (int b = 0; b < count; ++b) {
    const double low = firstHz * std::pow(2.0, b);
    double sum = 0.0;
    for (size_t k = 0; k < kSize / 2; ++k) {
      const double hz = double(k) * audio.rate / kSize;
      if (hz >= low && hz < 2.0 * low) sum += power[k];
    }
    bands.push_back({low, 10.0 * std::log10(std::max(sum / double(std::max<size_t>(frames, 1)), 1e-20))});
  }
  return bands;
}

double SideToMidDb(const Audio& audio) {
  double mid = 0.0, side = 0.0;
  for (size_t i = 0; i < audio.Frames(); ++i) {
    const double m = double(audio.l[i]) + audio.r[i], s = double(audio.l[i]) - audio.r[i];
    mid += m * m;
    side += s * s;
  }
  return 10.0 * std::log10(std::max(side, 1e-20) / std::max(mid, 1e-20));
}

}  // namespace measure
