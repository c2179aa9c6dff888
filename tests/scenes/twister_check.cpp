// An independent model of the twister for the tests.
#include "scenes/twister_check.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

double SinDeg(double degrees) { return std::sin(degrees * M_PI / 180); }

struct Seen {
  const TraceLine* line;
  bool matched;
};

}  // namespace

float PhaseAfter(float phase, int lines) {
  // The phase is summed in float one step at a time, rounding as ExpectTwister's per-row step
  // does, rather than as phase + lines × 0.001.
  for (int i = 0; i < lines; ++i) phase = phase + 0.001f;
  return phase;
}

// The result lies between 1 and 69; an elapsed value of 1800 gives sin 90° and so 69.
float ExpectedPeriod(float elapsed) { return float(35 + 34 * SinDeg(double(elapsed) / 20)); }

void ExpectTwister(const FrameTrace& trace, float centre, int lines, float period, float angle, float phase,
                   FaceColours colours) {
  // The lines of the trace by row; each is drawn through pixel centres.
  std::map<int, std::vector<Seen>> rows;
  for (const TraceLine& l : trace.lines) {
    // Only horizontal lines are kept.
    if (l.from.y != l.to.y) continue;
    // Lines are drawn through pixel centres, so a y of 3.5 falls on row 3.
    rows[int(std::lround(l.from.y - 0.5f))].push_back(Seen{&l, false});
  }
  const int green[4] = {0, 128, 0, 50}, blue[4] = {255, 255, 100, 128};
  for (int y = 1; y <= lines; ++y) {
    // The phase advances before each row, so row 1 already uses phase + 0.001.
    phase = phase + 0.001f;
    const double shift = 120 * SinDeg(phase);
    double x[4];
    for (int k = 0; k < 4; ++k) x[k] = centre + 200 * SinDeg(y / double(period) + angle + 90 * k);
    std::vector<Seen>& seen = rows[y];
    bool tie = false;
    size_t shown = 0;
    for (int k = 0; k < 4; ++k) {
      const double from = x[k], to = x[(k + 1) % 4];
      // When a face's two edges nearly coincide, it may or may not be drawn, so a missing face and
      // the row's line count go unchecked.
      if (std::fabs(to - from) < 0.01) tie = true;
      // A face is expected only when its first edge lies left of its second.
      if (!(from < to)) continue;
      ++shown;
      int r, g;
      if (colours == FaceColours::LineNumber) {
        r = k == 0 ? 0 : std::min(y, 255), g = green[k];
      } else {
        // In this colouring, the red and green values come from the face's left edge; an edge at
        // 234.7 gives 23.
        const int edge = int(from / 10);
        r = k == 0 ? 0 : edge, g = k == 0 ? edge : green[k];
      }
      auto match = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
        return !s.matched && std::fabs(s.line->from.x - (shift + from + 0.5)) < 2e-3 &&
               std::fabs(s.line->to.x - (shift + to + 0.5)) < 2e-3;
      });
      if (match == seen.end()) {
        if (!tie) {
          ADD_FAILURE() << "line " << y << ": face " << k + 1 << " from " << shift + from << " to " << shift + to
                        << " missing";
        }
        continue;
      }
      // Marking the line keeps one traced line from matching two faces.
      match->matched = true;
      const TraceVertex& v = match->line->from;
      EXPECT_EQ(std::lround(v.r * 255), r) << "line " << y << " face " << k + 1;
      EXPECT_EQ(std::lround(v.g * 255), g) << "line " << y << " face " << k + 1;
      EXPECT_EQ(std::lround(v.b * 255), blue[k]) << "line " << y << " face " << k + 1;
      EXPECT_EQ(std::lround(v.a * 255), 204) << "line " << y << " face " << k + 1;
    }
    if (!tie) {
      EXPECT_EQ(seen.size(), shown) << "line " << y;
    }
  }
  // Nothing drawn on a row the twister does not have (one line too many, or
  // the rows counted from 0).
  for (const auto& [y, seen] : rows) {
    if ((y < 1 || y > lines) && !seen.empty()) {
      ADD_FAILURE() << seen.size() << " line(s) on row " << y << ", outside the twister's rows 1.." << lines;
    }
  }
  // Each line is expected to come with exactly one point.
  EXPECT_EQ(trace.points.size(), trace.lines.size()) << "every line ends on its last pixel";
}
