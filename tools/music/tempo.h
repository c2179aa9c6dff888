// The tempo map: where each bar starts. The picture changes on a clock of
// whole seconds for its scenes and on a 137 BPM grid for its effects; the
// music meets both by drifting between about 132 and 140 BPM, with two
// short bars of two beats, so that every change of the picture falls on a
// bar line or a sixteenth of the music.
#pragma once

namespace music {

// The nominal tempo, for things that only need to be about right (the
// echo's delay).
constexpr double kNominalBpm = 137.0;
constexpr double kNominalStepSeconds = 15.0 / kNominalBpm;  // one sixteenth

// Seconds from the start at a position in bars (bar n starts at position
// n; a sixteenth is 1/16 of a bar).
double BarTime(double bar);

// The position in bars at a time in seconds; the inverse of BarTime.
double BarAt(double seconds);

// Sixteenths in a bar: 16, or 8 for the two short bars.
int BarSteps(int bar);

// Whether a position lies inside its bar (a short bar has no second half).
bool InBar(double bar);

}  // namespace music
