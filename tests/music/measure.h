// Measurements of a stereo recording as a listener or a mastering engineer
// would take them: integrated loudness (K-weighted and gated), true peak
// (the peak of the signal between its samples, found by oversampling),
// onsets (where something new starts to sound), the balance of octave bands
// and the width of the stereo image.
#pragma once

#include <cstddef>
#include <vector>

namespace measure {

struct Audio {
  int rate = 44100;
  std::vector<float> l, r;  // full scale is 1.0
  size_t Frames() const { return l.size(); }
};

// Second-order IIR section, direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting filter at the given rate: a high shelf
// of about +4 dB above 2 kHz (the head), then a high-pass near 38 Hz.
Biquad KShelf(int rate);
Biquad KHighPass(int rate);

// Integrated loudness in LUFS: K-weighted mean square of both channels over
// 400 ms blocks that overlap by 75 %, gated first at -70 LUFS and then at
// 10 LU below the loudness of the blocks that passed. Returns -inf for
// silence.
double IntegratedLoudness(const Audio& audio);

// True peak in dBTP: the highest magnitude of either channel after
// four-times oversampling with a windowed-sinc interpolator.
double TruePeakDb(const Audio& audio);

// Highest sample magnitude in dBFS.
double SamplePeakDb(const Audio& audio);

struct Onset {
  double seconds;   // where the new sound starts
  double strength;  // spectral flux there: the rises of the octave bands' levels, summed, in dB
};

// Onsets between `from` and `to` seconds, in time order. An onset is a
// local peak (the largest within 20 ms) of the spectral flux of the two
// channels' sum, taken every millisecond over a 12 ms window in octave
// bands; a sound that starts at t is reported within a few milliseconds of t.
std::vector<Onset> DetectOnsets(const Audio& audio, double from, double to);

// Mean power, in dB, of the channels' sum in the octave [lowHz, 2 * lowHz),
// over the whole recording.
struct BandLevel {
  double lowHz;
  double db;
};
std::vector<BandLevel> OctaveBands(const Audio& audio, double firstHz, int count);

// Energy of the side signal (L - R) against the mid (L + R), in dB.
double SideToMidDb(const Audio& audio);

}  // namespace measure
