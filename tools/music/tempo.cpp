// Bar lines and their times.
#include "tempo.h"

#include <cmath>
#include <cstddef>

namespace music {
namespace {

// Bars 37 and 40 hold two beats: the first puts the second strobe's drop on
// a downbeat, the second brings the bar lines back in step for scene 9.
bool ShortBar(int bar) { return bar == 37 || bar == 40; }

// Sixteenths from the start of the piece to a position in bars.
double StepsAt(double bar) {
  const int whole = int(std::floor(bar));
  double steps = 0.0;
  for (int b = 0; b < whole; ++b) steps += BarSteps(b);
  return steps + (bar - whole) * 16.0;
}

// Fixed points of the map: the position of each timed change of the picture
// and the millisecond it shows at (the first millisecond past each of the
// picture's thresholds). Between two of them the tempo is steady.
struct Anchor {
  double bar;
  double seconds;
};

const Anchor kAnchors[] = {
    {0.0, 0.0},        {3 + 7 / 16.0, 6.001},  {4, 7.001},   {6 + 14 / 16.0, 12.001}, {8, 14.001},
    {24, 42.001},      {25, 43.800},           {26, 45.561}, {27, 47.291},            {28, 49.001},
    {30, 52.501},      {32, 56.061},           {36, 63.061}, {38, 65.691},            {40 + 7 / 16.0, 70.001},
    {43, 73.581},      {49, 84.081},           {51, 87.590}, {52 + 7 / 16.0, 90.090}, {57, 98.100},
    {63, 108.611},     {67, 115.621},          {67 + 9 / 16.0, 116.600},
};
constexpr size_t kAnchorCount = sizeof(kAnchors) / sizeof(kAnchors[0]);

// Interpolates x -> y over the anchors, extending the last span's tempo.
template <typename X, typename Y>
double Map(double x, X xOf, Y yOf) {
  size_t i = 1;
  while (i + 1 < kAnchorCount && x > xOf(kAnchors[i])) ++i;
  const double x0 = xOf(kAnchors[i - 1]), x1 = xOf(kAnchors[i]);
  const double y0 = yOf(kAnchors[i - 1]), y1 = yOf(kAnchors[i]);
  return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

}  // namespace

int BarSteps(int bar) { return ShortBar(bar) ? 8 : 16; }

bool InBar(double bar) { return (bar - std::floor(bar)) * 16.0 < BarSteps(int(std::floor(bar))) - 1e-9; }

double BarTime(double bar) {
  return Map(StepsAt(bar), [](const Anchor& a) { return StepsAt(a.bar); }, [](const Anchor& a) { return a.seconds; });
}

double BarAt(double seconds) {
  const double steps =
      Map(seconds, [](const Anchor& a) { return a.seconds; }, [](const Anchor& a) { return StepsAt(a.bar); });
  int bar = 0;
  double at = 0.0;
  while (at + BarSteps(bar) <= steps) at += BarSteps(bar++);
  return bar + (steps - at) / 16.0;
}

}  // namespace music
