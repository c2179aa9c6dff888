// Mixdown of all parts and the master chain.
#include "mixer.h"

#include <algorithm>
#include <cmath>

#include "effects.h"
#include "instruments.h"

namespace music {
namespace {

struct Channel {
  float gain;    // fader
  float pan;     // -1 left .. 1 right
  float reverb;  // send to the reverb bus
  float duck;    // how deep the part dips under each kick, 0..1
  float lowCut;  // high-pass corner in Hz (0: none)
  float width;   // side signal scaled by this (1: as rendered)
};

// Kick, bass, boom and snare stay in the centre; the hats and cymbals sit
// to the sides, and the synths spread themselves. Everything but the kick,
// bass, boom and toms is cut below its own range, which keeps the low mids
// (250 to 500 Hz) from clouding the bass.
const Channel kChannels[kPartCount] = {
    /* kick   */ {0.32f, 0.00f, 0.00f, 0.00f, 0.0f, 1.0f},
    /* snare  */ {0.50f, 0.00f, 0.16f, 0.00f, 140.0f, 1.0f},
    /* clap   */ {0.55f, 0.00f, 0.20f, 0.00f, 250.0f, 1.0f},
    /* closed */ {0.36f, 0.35f, 0.04f, 0.00f, 0.0f, 1.0f},
    /* open   */ {0.17f, -0.35f, 0.08f, 0.20f, 0.0f, 1.0f},
    /* ride   */ {0.16f, -0.5f, 0.08f, 0.00f, 0.0f, 1.0f},
    /* crash  */ {0.45f, 0.00f, 0.12f, 0.00f, 0.0f, 1.0f},
    /* tom    */ {0.26f, 0.00f, 0.20f, 0.00f, 0.0f, 1.0f},
    /* boom   */ {0.45f, 0.00f, 0.00f, 0.00f, 0.0f, 1.0f},
    /* riser  */ {0.16f, 0.00f, 0.25f, 0.00f, 250.0f, 1.3f},
    /* bass   */ {0.38f, 0.00f, 0.00f, 0.65f, 0.0f, 1.0f},
    /* pad    */ {0.12f, 0.00f, 0.35f, 0.55f, 380.0f, 1.7f},
    /* lead   */ {0.25f, 0.00f, 0.22f, 0.15f, 250.0f, 1.4f},
    /* arp    */ {0.20f, 0.00f, 0.18f, 0.35f, 300.0f, 1.4f},
    /* stab   */ {0.14f, 0.00f, 0.22f, 0.30f, 300.0f, 1.6f},
};

// Level into the limiter: the loudest bars get about a decibel of limiting,
// so the quieter sections keep their distance from the loud ones.
constexpr double kMasterGain = 0.72;

// Gain under the kicks: drops within 3 ms of each kick and swells back over
// the next quarter of a second, which gives pads and bass their pulse.
std::vector<float> DuckCurve(const std::vector<Event>& kicks, size_t frames) {
  std::vector<float> shape(frames, 0.0f);
  const size_t attack = size_t(0.003 * kRate), hold = size_t(0.26 * kRate);
  for (const Event& k : kicks) {
    const size_t start = ToFrame(k.time);
    for (size_t i = 0; i < hold && start + i < frames; ++i) {
      const double down = std::min(1.0, double(i) / attack);
      const double up = 1.0 - double(i) / hold;
      const float v = float(down * up * up * std::min(1.0f, k.velocity));
      shape[start + i] = std::max(shape[start + i], v);
    }
  }
  return shape;
}

// The fade falls evenly in decibels, 40 dB down by the last 10 ms, which
// close it to silence: the music is heard fading right to the moment the
// program ends at 120 s, and not a moment past it.
float FadeGain(double t) {
  constexpr double kDepthDb = 40.0, kClose = 0.01;
  if (t <= kFadeStart) return 1.0f;
  if (t >= kFadeEnd) return 0.0f;
  const double x = std::min(1.0, (t - kFadeStart) / (kFadeEnd - kClose - kFadeStart));
  const double close = std::min(1.0, (kFadeEnd - t) / kClose);
  return float(std::pow(10.0, -kDepthDb * x / 20.0) * close);
}

}  // namespace

Stereo MixSong(const Score& score, MixReport& report) {
  const size_t frames = ToFrame(kSongSeconds);
  Stereo master(frames), track(frames), reverbIn(frames);
  std::vector<float> echoIn(frames, 0.0f);
  const std::vector<float> duck = DuckCurve(score.parts[kKick], frames);

  for (int p = 0; p < kPartCount; ++p) {
    const Part part = Part(p);
    const Channel& ch = kChannels[p];
    if (score.parts[p].empty()) continue;
    // Only the stretch from the first note to the end of the last one's
    // tail (no sound rings longer than kTail) needs clearing and mixing.
    constexpr double kTail = 4.0;
    double first = kSongSeconds, last = 0.0;
    for (const Event& e : score.parts[p]) {
      first = std::min(first, e.time);
      last = std::max(last, e.time + e.length + kTail);
    }
    const size_t begin = std::min(frames, ToFrame(first)), end = std::min(frames, ToFrame(last));
    std::fill(track.l.begin() + long(begin), track.l.begin() + long(end), 0.0f);
    std::fill(track.r.begin() + long(begin), track.r.begin() + long(end), 0.0f);
    for (const Event& e : score.parts[p]) RenderEvent(part, e, track);
    if (ch.width != 1.0f) {
      const float side = 0.5f * ch.width;
      for (size_t i = begin; i < end; ++i) {
        const float m = 0.5f * (track.l[i] + track.r[i]), d = side * (track.l[i] - track.r[i]);
        track.l[i] = m + d;
        track.r[i] = m - d;
      }
    }
    if (ch.lowCut > 0.0f) {
      Svf cutL, cutR;
      cutL.Set(ch.lowCut, 0.7071);
      cutR.Set(ch.lowCut, 0.7071);
      for (size_t i = begin; i < end; ++i) {
        track.l[i] = cutL.High(track.l[i]);
        track.r[i] = cutR.High(track.r[i]);
      }
    }
    float gl, gr;
    PanGains(ch.pan, gl, gr);
    const float* tl = track.l.data();
    const float* tr = track.r.data();
    const float* dk = duck.data();
    float* ml = master.l.data();
    float* mr = master.r.data();
    float* vl = reverbIn.l.data();
    float* vr = reverbIn.r.data();
    float* ei = echoIn.data();
    // In blocks, so the echo send is looked up once per block.
    constexpr size_t kBlock = 256;
    for (size_t at = begin; at < end; at += kBlock) {
      const float echo = EchoSend(part, double(at) / kRate) * 0.5f;
      const size_t stop = std::min(end, at + kBlock);
      for (size_t i = at; i < stop; ++i) {
        const float g = ch.gain * (1.0f - ch.duck * dk[i]);
        const float l = tl[i] * g * gl, r = tr[i] * g * gr;
        ml[i] += l;
        mr[i] += r;
        vl[i] += l * ch.reverb;
        vr[i] += r * ch.reverb;
        ei[i] += (l + r) * echo;
      }
    }
  }

  // Echo first, so the repeats also get a little room.
  Echo echo(3.0 * kNominalStepSeconds, 0.42, 3800.0);
  Reverb reverb(0.84, 0.32);
  for (size_t i = 0; i < frames; ++i) {
    float el, er, rl, rr;
    echo.Process(echoIn[i], el, er);
    const float wet = (reverbIn.l[i] + reverbIn.r[i]) * 0.5f + (el + er) * 0.15f;
    reverb.Process(wet, rl, rr);
    const float pump = 1.0f - 0.3f * duck[i];
    master.l[i] += (el + rl * 0.9f) * pump;
    master.r[i] += (er + rr * 0.9f) * pump;
  }

  // Rumble and DC out at the bottom; at the top, take away what the encoder
  // would cut anyway, so that its own cut doesn't make the peaks ring over.
  HighPass(master, 24.0);
  LowPass(master, 15500.0);
  Dip(master, 330.0, 0.8, 3.0);
  for (size_t i = 0; i < frames; ++i) {
    master.l[i] = float(master.l[i] * kMasterGain);
    master.r[i] = float(master.r[i] * kMasterGain);
  }
  report.limiterDb = Limit(master, kCeiling, 0.003, 0.15);

  report.peak = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const float f = FadeGain(double(i) / kRate);
    master.l[i] *= f;
    master.r[i] *= f;
    report.peak = std::max<double>(report.peak, std::max(std::fabs(master.l[i]), std::fabs(master.r[i])));
  }
  return master;
}

}  // namespace music
