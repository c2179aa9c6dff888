// Drum patterns, bass figures, chord voicings, arpeggios and melody phrases.
#include "patterns.h"

#include <cmath>

namespace music {

// Hits fall on every fourth sixteenth, which is every quarter note: the default of 16 gives steps
// 0, 4, 8 and 12, while until = 8 gives only 0 and 4.
void Kicks(Builder& b, int bar, float vel, int until) {
  for (int s = 0; s < until; s += 4) b.Hit(kKick, bar + s * kStep, vel, 0.6f);
}

// Hits fall on steps 4 and 12; an until of 12 or less keeps only step 4.
void Backbeat(Builder& b, Part part, int bar, float vel, int until) {
  for (int s = 4; s < until; s += 8) b.Hit(part, bar + s * kStep, vel);
}

// The accent depends on the step's place in the beat, and the off-beat eighth (step 2) is loudest.
// Without sixteenths, only steps 2, 6, 10 and 14 are kept, each at full accent with tone 0.7.
void ClosedHats(Builder& b, int bar, bool sixteenths, float vel, int until) {
  static const float kAccent[4] = {0.5f, 0.32f, 1.0f, 0.38f};
  for (int s = 0; s < until; ++s) {
    if (!sixteenths && s % 4 != 2) continue;
    b.Hit(kClosedHat, bar + s * kStep, vel * kAccent[s % 4], s % 4 == 2 ? 0.7f : 0.3f);
  }
}

void OpenHats(Builder& b, int bar, float vel, int until) {
  for (int s = 2; s < until; s += 4) b.Hit(kOpenHat, bar + s * kStep, vel, 0.5f);
}

// The ride plays eighths: those on the beat get full velocity and the off-beats 0.7 of it.
void Ride(Builder& b, int bar, float vel, int until) {
  for (int s = 0; s < until; s += 2) b.Hit(kRide, bar + s * kStep, vel * (s % 4 == 0 ? 1.0f : 0.7f));
}

// The hit count is the span times perBar, rounded: 0.5 to 1.0 at 16 per bar gives 8 hits. Velocity
// runs linearly from v0 on the first hit to v1 on the last, and a single hit gets v1.
void Roll(Builder& b, Part part, double from, double to, int perBar, float v0, float v1, float tone) {
  const int n = int(std::lround((to - from) * perBar));
  for (int k = 0; k < n; ++k) {
    const float x = n > 1 ? float(k) / float(n - 1) : 1.0f;
    b.Hit(part, from + double(k) / perBar, v0 + (v1 - v0) * x, tone);
  }
}

// Over eight sixteenths, the pitch falls from 53 to 39, the velocity rises from 0.8 to 1.01 times
// vel, and the pan runs from 0.5 to -0.48.
void TomFill(Builder& b, int bar, float vel, int from) {
  // The toms roll from right to left as they fall.
  for (int k = 0; k < 8; ++k)
    b.Note(kTom, bar + (from + k) * kStep, 0.0, float(53 - 2 * k), vel * (0.8f + 0.03f * k), 0.5f, 0.5f - 0.14f * k);
}

void Riser(Builder& b, double from, double to, float vel) { b.Note(kRiser, from, to - from, 0.0f, vel, 0.5f); }

void Impact(Builder& b, int bar, float vel) {
  b.Hit(kBoom, bar, vel);
  b.Hit(kCrash, bar, vel);
}

// The stab is the root, third and fifth from middle C upward, plus the root an octave higher. The
// bass note uses the BassRoot formula, so a C chord gives 36.
void Accent(Builder& b, double at, int chordBar, float vel, double bassBars) {
  b.Hit(kCrash, at, vel);
  b.Hit(kBoom, at, vel * 0.6f);
  b.Hit(kClap, at, vel);
  b.Hit(kSnare, at, vel * 0.8f, 0.6f);
  const std::vector<int> t = ChordTones(ChordAt(chordBar), 60);
  for (int note : {t[0], t[1], t[2], t[0] + 12}) b.Note(kStab, at, 2.0 * kStep, float(note), vel, 0.8f);
  b.Note(kBass, at, bassBars, float(33 + (ChordAt(chordBar).root + 3) % 12), vel, 0.6f);
}

// Chord root between A1 and G#2.
int BassRoot(int bar) { return 33 + (ChordAt(bar).root + 3) % 12; }

// In rolling style, until = 16 plays steps 1, 2, 3, 5 and so on, skipping each kick. Off-beat
// notes last 1.7 sixteenths. Off-beat eighths are 0.8 as loud. Hold plays one note that is `until`
// sixteenths long.
void Bass(Builder& b, int bar, BassStyle style, float tone, float vel, int until) {
  const int root = BassRoot(bar);
  switch (style) {
    case kBassOffbeat:
      for (int s = 2; s < until; s += 4) b.Note(kBass, bar + s * kStep, 1.7 * kStep, root, vel, tone);
      break;
    case kBassRolling:
      // Three sixteenths after every kick, the middle one an octave up.
      for (int s = 0; s < until; ++s)
        if (s % 4 != 0) b.Note(kBass, bar + s * kStep, 0.85 * kStep, root + (s % 4 == 2 ? 12 : 0), vel, tone);
      break;
    case kBassEighths:
      for (int s = 0; s < until; s += 2) b.Note(kBass, bar + s * kStep, 1.6 * kStep, root, vel * (s % 4 ? 0.8f : 1.0f), tone);
      break;
    case kBassHold:
      b.Note(kBass, bar, until * kStep, root, vel, tone);
      break;
  }
}

// Close triad around middle C with the root doubled above.
void Pad(Builder& b, int bar, double bars, float tone, float vel) {
  // The triad lies in 55..66. The doubled root lies in 67..78: an A chord gives 69 and a C chord
  // gives 72.
  const Chord chord = ChordAt(bar);
  for (int note : ChordTones(chord, 55)) b.Note(kPad, bar, bars, float(note), vel, tone);
  b.Note(kPad, bar, bars, float(67 + (chord.root + 5) % 12), vel * 0.7f, tone);
}

// Sixteenths running up and down two octaves of the chord; the ten-step
// figure drifts against the bar, which keeps it from sounding looped.
void Arp(Builder& b, int bar, float tone, float vel, int until) {
  // The figure's index carries on across bars: bar 1 starts at (16 mod 10) = 6, which is note
  // index 4.
  static const int kFigure[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
  const std::vector<int> t = ChordTones(ChordAt(bar), 64);
  const int notes[6] = {t[0], t[1], t[2], t[0] + 12, t[1] + 12, t[2] + 12};
  for (int s = 0; s < until; ++s) {
    const int note = notes[kFigure[(bar * 16 + s) % 10]];
    // Alternate sixteenths lean left and right.
    b.Note(kArp, bar + s * kStep, 0.9 * kStep, float(note), vel * (s % 4 == 0 ? 1.0f : 0.72f), tone, s % 2 ? 0.45f : -0.45f);
  }
}

// Syncopated chord hits for the strobe and the lifted finale.
void Stabs(Builder& b, int bar, float tone, float vel, int until) {
  // Steps at or past `until` are dropped, and each hit is four notes lasting 1.3 sixteenths.
  static const int kRhythm[6] = {0, 3, 6, 8, 11, 14};
  const std::vector<int> t = ChordTones(ChordAt(bar), 60);
  for (int s : kRhythm)
    if (s < until)
      for (int note : {t[0], t[1], t[2], t[0] + 12}) b.Note(kStab, bar + s * kStep, 1.3 * kStep, float(note), vel, tone);
}

void Melody(Builder& b, Theme theme, int themeBar, int bar, int transpose, float vel, float tone,
            bool harmony) {
  // Each note is cut short by 0.15 of a sixteenth, so a 3-step note lasts 2.85 steps. The harmony
  // voice sits two degrees lower in the bar's minor key: 72 over A gives 69.
  for (const MelodyNote& n : ThemeBar(theme, themeBar)) {
    const int pitch = n.pitch + transpose;
    const double at = bar + n.step * kStep, len = (n.length - 0.15) * kStep;
    b.Note(kLead, at, len, float(pitch), vel, tone);
    if (harmony) b.Note(kLead, at, len, float(ScaleShift(pitch, -2, KeyAt(bar))), vel * 0.55f, tone * 0.8f);
  }
}

}  // namespace music
