// The measuring tools on signals whose answers are known: the K-weighting
// filter against its tabulated coefficients, loudness and its gates on
// steady tones, the true peak of a sine sampled off its crests, and onsets
// of different kinds of sound placed at known times over a steady bed.
#include "measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

measure::Audio Silence(int rate, double seconds) {
  measure::Audio a;
  a.rate = rate;
  a.l.assign(size_t(seconds * rate), 0.0f);
  a.r.assign(a.l.size(), 0.0f);
  return a;
}

// Adds a sine of the given amplitude to both channels over [from, to).
void AddSine(measure::Audio& a, double hz, double amplitude, double from, double to, double phase = 0.0) {
  for (size_t i = size_t(from * a.rate); i < size_t(to * a.rate) && i < a.Frames(); ++i) {
    const float v = float(amplitude * std::sin(2.0 * kPi * hz * double(i) / a.rate + phase));
    a.l[i] += v;
    a.r[i] += v;
  }
}

// Fades both ends in over `seconds`, so that an abrupt start does not ring.
void Taper(measure::Audio& a, double seconds) {
  const size_t n = size_t(seconds * a.rate);
  for (size_t i = 0; i < n && i < a.Frames(); ++i) {
    const float g = float(i) / float(n);
    a.l[i] *= g;
    a.r[i] *= g;
    a.l[a.Frames() - 1 - i] *= g;
    a.r[a.Frames() - 1 - i] *= g;
  }
}

TEST(Loudness, KWeightingAt48kHzHasTheTabulatedCoefficients) {
  const measure::Biquad shelf = measure::KShelf(48000), hp = measure::KHighPass(48000);
  EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-8);
  EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-8);
  EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-8);
  EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-8);
  EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-8);
  EXPECT_NEAR(hp.a1, -1.99004745483398, 1e-8);
  EXPECT_NEAR(hp.a2, 0.99007225036621, 1e-8);
}

TEST(Loudness, SteadyTonesAndTheTwoGates) {
  // A 997 Hz sine at -20 dBFS in both channels reads -20 LUFS.
  measure::Audio tone = Silence(44100, 10.0);
  AddSine(tone, 997.0, 0.1, 0.0, 10.0);
  EXPECT_NEAR(measure::IntegratedLoudness(tone), -20.0, 0.05);

  // Silence after it is below the absolute gate and changes nothing.
  measure::Audio withSilence = Silence(44100, 20.0);
  AddSine(withSilence, 997.0, 0.1, 0.0, 10.0);
  EXPECT_NEAR(measure::IntegratedLoudness(withSilence), -20.0, 0.1);

  // A stretch 20 dB quieter is below the relative gate; without the gate
  // the result would be about -22.6 LUFS.
  measure::Audio withQuiet = Silence(44100, 20.0);
  AddSine(withQuiet, 997.0, 0.1, 0.0, 10.0);
  AddSine(withQuiet, 997.0, 0.01, 10.0, 20.0);
  EXPECT_NEAR(measure::IntegratedLoudness(withQuiet), -20.0, 0.1);

  // Low notes count for less: 40 Hz at the same level is several LU down.
  measure::Audio low = Silence(44100, 10.0);
  AddSine(low, 40.0, 0.1, 0.0, 10.0);
  EXPECT_LT(measure::IntegratedLoudness(low), -22.0);
  EXPECT_TRUE(std::isinf(measure::IntegratedLoudness(Silence(44100, 3.0))));
}

TEST(TruePeak, FindsTheCrestsBetweenSamples) {
  // A full-scale sine at a quarter of the rate, sampled 45 degrees off its
  // crests: every sample is at 0.707, the wave itself reaches 1.0.
  measure::Audio quarter = Silence(44100, 1.0);
  AddSine(quarter, 44100.0 / 4.0, 1.0, 0.0, 1.0, kPi / 4.0);
  Taper(quarter, 0.01);
  EXPECT_NEAR(measure::SamplePeakDb(quarter), -3.01, 0.01);
  EXPECT_NEAR(measure::TruePeakDb(quarter), 0.0, 0.1);
  // A slow sine peaks on its samples.
  measure::Audio slow = Silence(44100, 1.0);
  AddSine(slow, 441.0, 0.5, 0.0, 1.0);
  EXPECT_NEAR(measure::TruePeakDb(slow), measure::SamplePeakDb(slow), 0.01);
}

// Sounds of different kinds over a steady chord, each at a known time.
TEST(Onsets, FoundWithinTwoMillisecondsWhateverTheSound) {
  const int rate = 44100;
  measure::Audio a = Silence(rate, 4.0);
  for (double hz : {220.0, 277.2, 329.6}) AddSine(a, hz, 0.03, 0.0, 4.0);
  uint32_t seed = 12345;
  auto noise = [&seed]() {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return double(seed) / 2147483648.0 - 1.0;
  };
  struct Hit {
    double at;
    const char* what;
  };
  const Hit kHits[] = {{0.5003, "kick"}, {1.2507, "hat"}, {2.0011, "chord change"}, {2.7519, "click"}};
  // Kick: a sine falling from 150 to 50 Hz, decaying over 150 ms.
  for (size_t i = 0; i < size_t(0.5 * rate); ++i) {
    const double t = double(i) / rate;
    const double phase = 2.0 * kPi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp(-t / 0.03)));
    const float v = float(0.5 * std::sin(phase) * std::exp(-t / 0.15));
    a.l[size_t(kHits[0].at * rate) + i] += v;
    a.r[size_t(kHits[0].at * rate) + i] += v;
  }
  // Hat: white noise decaying over 30 ms.
  for (size_t i = 0; i < size_t(0.2 * rate); ++i) {
    const float v = float(0.2 * noise() * std::exp(-double(i) / rate / 0.03));
    a.l[size_t(kHits[1].at * rate) + i] += v;
    a.r[size_t(kHits[1].at * rate) + i] += v;
  }
  // Chord change: a new, louder chord held from then on.
  for (double hz : {349.2, 440.0, 523.3}) AddSine(a, hz, 0.06, kHits[2].at, 4.0);
  // Click: one sample.
  a.l[size_t(kHits[3].at * rate)] += 0.8f;
  a.r[size_t(kHits[3].at * rate)] += 0.8f;

  const std::vector<measure::Onset> onsets = measure::DetectOnsets(a, 0.2, 3.5);
  for (const Hit& hit : kHits) {
    const measure::Onset* nearest = nullptr;
    for (const measure::Onset& o : onsets)
      if (!nearest || std::fabs(o.seconds - hit.at) < std::fabs(nearest->seconds - hit.at)) nearest = &o;
    ASSERT_NE(nearest, nullptr);
    EXPECT_NEAR(nearest->seconds, hit.at, 0.002) << hit.what;
    // And it stands out: nothing else within a quarter second comes close.
    for (const measure::Onset& o : onsets)
      if (&o != nearest && std::fabs(o.seconds - hit.at) < 0.25) {
        EXPECT_LT(o.strength, 0.5 * nearest->strength) << hit.what << ": rival at " << o.seconds;
      }
  }
}

}  // namespace
