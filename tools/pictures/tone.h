// Per-pixel tone work on opaque canvases: matching one picture's brightness to
// another's, so that alternating the two changes hue but not brightness, and
// keeping saturated red out of pictures that alternate.
#pragma once

#include <cairo.h>

// How much the screen brightens a picture, per channel, as a multiplier of
// each 8-bit channel value; (1, 1, 1) for a picture shown as it is.
struct Boost {
  double r, g, b;
};

// Relative luminance (0 to 1) of an 8-bit sRGB colour, from linear channels,
// after the boost (each boosted channel clipped at full).
double BoostedLuminance(double r, double g, double b, const Boost& boost);

// Re-tones every pixel of `picture` so that, boosted, it is as bright as the
// pixel at the same place in `reference`, keeping its hue: darker towards
// black, lighter up to its brightest and then towards white. Pixels equal in
// both stay as they are. Both surfaces are opaque and of the same size.
void MatchBrightness(cairo_surface_t* picture, cairo_surface_t* reference, const Boost& boost);

// Moves every pixel whose linear red is 80 % or more of R + G + B towards the
// grey of equal luminance until red is at most 70 %, keeping its brightness.
void SoftenReds(cairo_surface_t* picture);
