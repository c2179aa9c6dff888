// The arrangement: which parts play in which bars, and how. Every timed
// change of the picture falls on a bar line or a sixteenth of the tempo map,
// and the music changes there too: a section starts, a layer enters with a
// cymbal, a build steps up, a fill or a break leads in.
#include "song.h"

#include "patterns.h"

namespace music {
namespace {

// 0-7 s: white flash, then the bobbing mascot. Pads and a soft arpeggio;
// when the mascot starts to spin (bar 3, sixteenth 7) a tom fill and a
// riser lead into the vortex.
void Intro(Builder& b) {
  Impact(b, 0, 0.7f);
  for (int bar = 0; bar < 4; ++bar) {
    Pad(b, bar, 1.0, 0.22f + 0.07f * bar, 0.8f);
    Arp(b, bar, 0.18f + 0.06f * bar, 0.6f, bar == 3 ? 7 : 16);
  }
  TomFill(b, 3, 0.75f, 7);
  b.Hit(kCrash, 3 + 7 * kStep, 0.35f);
  Riser(b, 3 + 7 * kStep, 4, 0.5f);
}

// 7-14 s: the vortex. Kick and bass come in; when the spin speeds up (bar
// 6, sixteenth 14) the beat stops under a crash, a snare roll and a riser.
void Vortex(Builder& b) {
  b.Hit(kBoom, 4, 0.5f);
  b.Hit(kCrash, 4, 0.5f);
  constexpr int kBreak = 14;  // sixteenth of bar 6 where the spin speeds up
  for (int bar = 4; bar < 8; ++bar) {
    const int until = bar < 6 ? 16 : bar == 6 ? kBreak : 0;
    Pad(b, bar, 1.0, 0.42f, 0.8f);
    Arp(b, bar, 0.3f + 0.05f * (bar - 4), 0.7f);
    Kicks(b, bar, 0.7f, until);
    Bass(b, bar, kBassOffbeat, 0.25f, 0.85f, until);
    if (bar >= 5) ClosedHats(b, bar, false, 0.7f, until);
  }
  const double spin = 6 + kBreak * kStep;
  b.Hit(kCrash, spin, 0.8f);
  b.Hit(kClap, spin, 0.9f);
  b.Hit(kSnare, spin, 0.9f, 0.5f);
  Roll(b, kSnare, spin + kStep, 7, 8, 0.25f, 0.4f, 0.35f);
  Roll(b, kSnare, 7, 8 - kStep, 16, 0.35f, 0.6f, 0.3f);
  Riser(b, spin, 8, 0.8f);
}

// 14-28 s: the groove settles; the dancer at bar 12 brings claps, open hats
// and the arpeggio.
void Groove(Builder& b) {
  Impact(b, 8, 1.0f);
  Impact(b, 12, 0.7f);
  for (int bar = 8; bar < 16; ++bar) {
    const bool dancer = bar >= 12;
    const int until = bar == 15 ? 8 : 16;
    Kicks(b, bar, 0.9f, until);
    Bass(b, bar, kBassRolling, dancer ? 0.5f : 0.4f, 0.9f, until);
    Pad(b, bar, 1.0, 0.5f, 0.75f);
    ClosedHats(b, bar, true, 0.7f, until);
    if (dancer) {
      OpenHats(b, bar, 0.8f, until);
      Backbeat(b, kClap, bar, 0.85f, until);
      Arp(b, bar, 0.45f, 0.75f);
    }
  }
  TomFill(b, 15, 0.9f);
}

// 28-42 s: the main beat with the tune; the echo at bar 20 brings the answer
// phrase with long repeats, the pads and the arpeggio back in.
void MainBeat(Builder& b) {
  Impact(b, 16, 1.0f);
  Impact(b, 20, 0.9f);
  for (int bar = 16; bar < 24; ++bar) {
    const bool echo = bar >= 20;
    Kicks(b, bar, 1.0f);
    Backbeat(b, kSnare, bar, 0.9f);
    Backbeat(b, kClap, bar, 0.6f);
    ClosedHats(b, bar, true, 0.85f);
    OpenHats(b, bar, 0.85f);
    Bass(b, bar, kBassRolling, 0.6f);
    Melody(b, echo ? kThemeB : kThemeA, bar % 4, bar, 0, 0.9f, 0.55f);
    if (echo) {
      Pad(b, bar, 1.0, 0.55f, 0.85f);
      Arp(b, bar, 0.55f, 0.8f);
      Ride(b, bar, 0.8f);
    }
  }
}

// 42-49 s: the beat drops out; the tiles split 2x2, 3x3, 4x4 on bars 25,
// 26, 27, each with a crash: the snare doubles its speed on each, the kick
// and bass come back, the filters open, and the tempo pushes on.
void BuildUp(Builder& b) {
  Impact(b, 24, 0.9f);
  for (int bar = 24; bar < 28; ++bar) {
    const int k = bar - 24;
    Pad(b, bar, 1.0, 0.3f + 0.22f * k, 0.85f);
    Arp(b, bar, 0.3f + 0.2f * k, 0.75f, bar == 27 ? 12 : 16);
    if (bar > 24) b.Hit(kCrash, bar, 0.45f + 0.1f * k);
  }
  Roll(b, kSnare, 24, 25, 4, 0.3f, 0.35f, 0.5f);
  Roll(b, kSnare, 25, 26, 8, 0.4f, 0.5f, 0.4f);
  Roll(b, kSnare, 26, 27, 16, 0.5f, 0.62f, 0.3f);
  Roll(b, kSnare, 27, 27.75, 16, 0.65f, 0.8f, 0.25f);
  Roll(b, kSnare, 27.75, 28, 32, 0.6f, 0.9f, 0.15f);
  ClosedHats(b, 25, false, 0.7f);
  Kicks(b, 25, 0.6f);
  Kicks(b, 26, 0.7f);
  Kicks(b, 27, 1.0f, 12);
  Bass(b, 26, kBassEighths, 0.3f, 0.7f);
  Bass(b, 27, kBassRolling, 0.6f, 1.0f, 12);
  ClosedHats(b, 26, false, 0.8f);
  ClosedHats(b, 27, true, 0.8f, 12);
  OpenHats(b, 27, 0.8f, 12);
  Riser(b, 25, 28 - kStep, 0.9f);
}

// The strobe: loud bars from `first` until `end` (bars 28-29, and 38 to
// the short bar 40); the beat of the last bar stops at `lastUntil`, so
// that what comes next (the pads of bar 30, the push into scene 9) is
// heard as it comes.
void Strobe(Builder& b, int first, int end, int lastUntil = 16) {
  Impact(b, first, 1.0f);
  for (int bar = first; bar < end; ++bar) {
    const int until = bar == end - 1 ? lastUntil : 16;
    Kicks(b, bar, 1.0f, until);
    Backbeat(b, kSnare, bar, 1.0f, until);
    Backbeat(b, kClap, bar, 0.85f, until);
    ClosedHats(b, bar, true, 1.0f, until);
    OpenHats(b, bar, 1.0f, until);
    Bass(b, bar, kBassRolling, 0.85f, 1.0f, until);
    Stabs(b, bar, 0.8f, 0.9f, until);
    Pad(b, bar, 1.0, 0.7f, 0.8f);
    Arp(b, bar, 0.7f, 0.8f);
    Melody(b, kThemeA, bar - first, bar, 0, 1.0f, 0.8f);
  }
}

// 52.5-65.7 s: trains and kaleidoscopes. Pads and arpeggio alone, then each
// effect of the picture brings a layer with a cymbal: the kick (bar 32),
// bass (33), hats and claps (34), the lead and snare (36); the short bar 37
// is a tom fill into the second strobe.
void Layers(Builder& b) {
  Impact(b, 30, 0.9f);
  for (int bar = 30; bar < 37; ++bar) {
    // Pads and arpeggio sit back until the beat is complete at bar 34.
    const float backing = bar >= 34 ? 0.85f : 0.65f;
    Pad(b, bar, 1.0, 0.35f + 0.04f * (bar - 30), backing);
    Arp(b, bar, 0.5f, backing);
    if (bar >= 32) Kicks(b, bar, bar >= 34 ? 1.0f : 0.6f);
    if (bar >= 33) Bass(b, bar, bar >= 36 ? kBassRolling : kBassOffbeat, 0.5f, bar >= 34 ? 0.9f : 0.8f);
    if (bar >= 34) {
      ClosedHats(b, bar, true, 0.7f);
      OpenHats(b, bar, 0.7f);
      Backbeat(b, kClap, bar, 0.7f);
    }
    if (bar >= 36) {
      Melody(b, kThemeCounter, 0, bar, 0, 1.0f, 0.6f);
      Backbeat(b, kSnare, bar, 0.8f);
      Ride(b, bar, 0.8f);
    }
  }
  for (int bar : {32, 33, 34}) b.Hit(kCrash, bar, 0.5f);
  b.Note(kBass, 33, 2 * kStep, float(33 + (ChordAt(33).root + 3) % 12), 0.9f, 0.5f);
  Impact(b, 36, 0.85f);
  // The short bar: the second half of the counter-melody over the fill.
  Pad(b, 37, 0.5, 0.6f, 0.8f);
  Melody(b, kThemeCounter, 1, 37, 0, 1.0f, 0.6f);
  TomFill(b, 37, 0.95f, 0);
  // The riser breaks off a sixteenth before the drop, which lands in the gap.
  Riser(b, 36.5, 37 + 7 * kStep, 0.6f);
}

// 70-87.6 s: the second twister. Its first sixteenth is a pushed downbeat
// (the last sixteenth of the short bar 40); layers join every two bars
// (43 bass and arpeggio, 45 claps and the answer phrase, 47 snare roll and
// ride), each with a crash, then at 49 the beat drops out and a long lead
// note rides the roll and riser into the finale.
void SecondBuild(Builder& b) {
  Accent(b, 40 + 7 * kStep, 41, 0.9f, 1.0);
  for (int bar = 41; bar < 51; ++bar) {
    const int k = bar - 41;
    // The beat breathes out for the last two sixteenths before each new
    // layer and before it drops at bar 49.
    const int until = bar % 2 == 0 ? 14 : 16;
    Pad(b, bar, 1.0, 0.3f + 0.05f * k, bar < 49 ? 0.85f : 0.6f);
    if (bar < 49) {
      // The kick grows with each new layer.
      Kicks(b, bar, bar >= 47 ? 1.0f : bar >= 45 ? 0.75f : bar >= 43 ? 0.6f : 0.45f, until);
      ClosedHats(b, bar, bar >= 43, 0.8f, until);
    }
    if (bar >= 43) Arp(b, bar, 0.35f + 0.04f * k, 0.8f, until);
    if (bar >= 43 && bar < 49)
      Bass(b, bar, bar >= 47 ? kBassRolling : kBassOffbeat, 0.35f + 0.05f * k, bar >= 47 ? 1.0f : 0.8f, until);
    if (bar >= 45 && bar < 49) {
      Backbeat(b, kClap, bar, 0.85f, until);
      OpenHats(b, bar, 0.85f, until);
      Melody(b, kThemeB, bar - 45, bar, 0, 0.85f, 0.35f);
    }
    if (bar >= 47 && bar < 49) Ride(b, bar, 0.9f, until);
  }
  Impact(b, 43, 0.7f);
  b.Note(kBass, 43, 2 * kStep, float(33 + (ChordAt(43).root + 3) % 12), 0.9f, 0.5f);
  Impact(b, 45, 0.8f);
  Impact(b, 47, 0.8f);
  Impact(b, 49, 0.9f);
  Roll(b, kSnare, 47, 48.75, 8, 0.4f, 0.6f, 0.4f);
  Roll(b, kSnare, 49, 50, 8, 0.4f, 0.55f, 0.3f);
  Roll(b, kSnare, 50, 51, 16, 0.45f, 0.95f, 0.25f);
  b.Note(kLead, 49, 0.95, 81, 0.8f, 0.5f);
  b.Note(kLead, 50, 0.45, 80, 0.85f, 0.6f);
  b.Note(kLead, 50.5, 0.45, 83, 0.9f, 0.7f);
  Riser(b, 49, 51, 1.0f);
}

// Full band for the finale; the lifted half adds stabs and ride and opens
// up the hats, bass and pads.
void FullBand(Builder& b, int bar, int until, bool lifted) {
  const float lift = lifted ? 1.0f : 0.0f;
  Kicks(b, bar, 1.0f, until);
  Backbeat(b, kSnare, bar, 1.0f, until);
  Backbeat(b, kClap, bar, 0.8f, until);
  ClosedHats(b, bar, true, 0.75f + 0.25f * lift, until);
  OpenHats(b, bar, 0.75f + 0.25f * lift, until);
  Bass(b, bar, kBassRolling, 0.7f + 0.25f * lift, 1.0f, until);
  Pad(b, bar, 1.0, 0.7f + 0.1f * lift, 0.8f + 0.1f * lift);
  Arp(b, bar, 0.7f, 0.8f);
  if (lifted) {
    Ride(b, bar, 0.9f, until);
    Stabs(b, bar, 0.7f, 1.0f);
  }
}

// 87.6-120 s: the finale under the credits. The tune returns (bar 51), the
// kaleidoscope is hit off the beat (bar 52, sixteenth 7), the tune comes a
// tone higher with a harmony line (57); a breakdown (63) builds again, the
// band stops on a hit when the tiles end (67), and the last chord lands
// with the closing veil (bar 67, sixteenth 9), ringing into the fade.
void Finale(Builder& b) {
  Impact(b, 51, 1.0f);
  static const int kThemeBars[6] = {0, 1, 2, 3, 1, 3};
  for (int bar = 51; bar < 57; ++bar) {
    // Bar 52 stops after its sixth sixteenth for the hit that goes with
    // the kaleidoscope, and the beat picks up again on the third beat.
    FullBand(b, bar, bar == 52 ? 6 : bar == 56 ? 8 : 16, false);
    Melody(b, kThemeA, kThemeBars[bar - 51], bar, 0, 0.9f, 0.7f);
  }
  Accent(b, 52 + 7 * kStep, 52, 1.0f);
  for (int step = 8; step < 16; ++step) {
    if (step % 4 == 0) b.Hit(kKick, 52 + step * kStep, 1.0f, 0.6f);
    b.Hit(kClosedHat, 52 + step * kStep, step % 4 == 2 ? 0.75f : 0.3f, 0.5f);
  }
  b.Hit(kSnare, 52 + 12 * kStep, 1.0f);
  b.Hit(kClap, 52 + 12 * kStep, 0.8f);
  TomFill(b, 56, 1.0f);

  Impact(b, 57, 1.0f);
  for (int bar = 57; bar < 63; ++bar) {
    FullBand(b, bar, 16, true);
    const Theme theme = bar < 61 ? kThemeA : kThemeB;
    Melody(b, theme, (bar - 57) % 4, bar, 2, 1.0f, 0.85f, true);
    Melody(b, theme, (bar - 57) % 4, bar, 14, 0.35f, 0.6f);  // a soft octave above
  }

  Impact(b, 63, 1.0f);
  for (int bar = 63; bar < 67; ++bar) {
    Pad(b, bar, 1.0, 0.6f, 0.9f);
    Arp(b, bar, 0.55f, 0.8f);
    Melody(b, kThemeB, bar - 63, bar, 2, 0.9f, 0.6f);
    if (bar >= 65) {
      Kicks(b, bar, 0.95f);
      Bass(b, bar, kBassOffbeat, 0.5f, 1.0f);
      ClosedHats(b, bar, false, 0.8f);
    }
  }
  Roll(b, kSnare, 65, 66, 8, 0.3f, 0.5f, 0.4f);
  Roll(b, kSnare, 66, 66.75, 16, 0.4f, 0.6f, 0.25f);
  Riser(b, 65, 67, 0.9f);

  // The stop: one dry hit (no boom, a short crash), a rising roll, and the
  // last chord.
  b.Hit(kKick, 67, 1.0f, 0.6f);
  b.Hit(kClap, 67, 1.0f);
  b.Hit(kSnare, 67, 0.9f, 0.6f);
  b.Hit(kCrash, 67, 0.5f);
  for (int note : ChordTones(ChordAt(67), 60)) b.Note(kStab, 67, 2 * kStep, float(note), 1.0f, 0.8f);
  constexpr double kLast = 67 + 9 * kStep;
  Roll(b, kSnare, 67 + 3 * kStep, kLast, 16, 0.2f, 0.45f, 0.3f);

  // The last chord: B minor held into the fade, the lead on the root.
  b.Hit(kBoom, kLast, 1.0f);
  b.Hit(kCrash, kLast, 1.0f);
  const Chord last = ChordAt(67);
  for (int note : ChordTones(last, 55)) b.Note(kPad, kLast, 2.5, float(note), 1.0f, 0.65f);
  for (int note : ChordTones(last, 60)) b.Note(kStab, kLast, 0.4, float(note), 0.9f, 0.8f);
  b.Note(kLead, kLast, 2.0, 83, 0.9f, 0.6f);
  b.Note(kLead, kLast, 2.0, 78, 0.5f, 0.5f);
  for (int bar = 68; bar < 70; ++bar) Arp(b, bar, 0.45f - 0.1f * (bar - 68), 0.6f - 0.15f * (bar - 68));
}

}  // namespace

Score Arrange() {
  Score score;
  Builder b(score);
  Intro(b);
  Vortex(b);
  Groove(b);
  MainBeat(b);
  BuildUp(b);
  Strobe(b, 28, 30, 14);
  Layers(b);
  Strobe(b, 38, 41, 6);
  SecondBuild(b);
  Finale(b);
  return score;
}

float EchoSend(Part part, double seconds) {
  const double bar = BarAt(seconds);
  switch (part) {
    case kLead:
      if ((bar >= 20 && bar < 24) || (bar >= 45 && bar < 51) || bar >= 63) return 0.45f;
      return 0.12f;
    case kArp:
      return 0.25f;
    case kStab:
      return 0.12f;
    default:
      return 0.0f;
  }
}

}  // namespace music
