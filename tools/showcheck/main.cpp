// showcheck: measures the demo as a viewer meets it, on the frames of the real
// demo run headless on the virtual 60 Hz clock: the share of burnt-out pixels
// in stills of the finale, the flashes of the two strobe scenes per second, and
// whether the credits are on screen through the finale and at its very end.
//
//   showcheck           every finale still from 88 to 116.5 s, every frame of
//                       the strobes (49 to 52.5 s and 65.69 to 70 s)
//   showcheck --quick   four finale stills and half a second of each strobe,
//                       enough for the rules and cheap enough for a test
//
// Prints a table, then lines "summary KEY VALUE" for scripts and tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "draw/display.h"
#include "schedule/schedule.h"
#include "main/run.h"
#include "measure.h"
#include "scroller.h"

namespace {

// A stretch of consecutive frames whose flashes are counted.
struct Strobe {
  Strobe(const char* n, long from, long to) : name(n), firstMs(from), lastMs(to) {}
  const char* name;
  long firstMs, lastMs;
  long first = 0, last = 0;  // frames
  FlashCounter counter{60, 0.25};
  std::vector<std::pair<double, FlashCount>> seconds;  // the window ending at each half second
};

// A frame checked for the closing credits: light pixels and the rows they span.
struct Closing {
  long ms, frame = 0;
  long lightPixels = 0;
  int top = -1, bottom = -1;
};

constexpr double kSaturationLimit = 0.10;

void CountLight(const FrameView& frame, Closing& closing) {
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const unsigned char* p = frame.rgb + 3 * (size_t(y) * frame.width + x);
      if (std::min({p[0], p[1], p[2]}) < 200) continue;
      ++closing.lightPixels;
      if (closing.top < 0) closing.top = y;
      closing.bottom = y;
    }
  }
}

void PrintScroller(const std::vector<ScrollerFrame>& path, long& withoutText) {
  std::printf("\nCredits scroller, from the picture's rows and the finale's motion:\n");
  withoutText = 0;
  double gapStart = -1;
  for (const ScrollerFrame& f : path) {
    if (f.inkRows == 0) {
      ++withoutText;
      if (gapStart < 0) gapStart = f.seconds;
    } else if (gapStart >= 0) {
      std::printf("  no text on screen from %.3f s to %.3f s\n", gapStart, f.seconds);
      gapStart = -1;
    }
  }
  if (gapStart >= 0) std::printf("  no text on screen from %.3f s to the end\n", gapStart);
  std::printf("  finale frames: %zu, of which without text: %ld\n", path.size(), withoutText);
  double top = 1e9, bottom = -1e9;
  for (const ScrollerFrame& f : path) {
    if (f.seconds < 116.6) continue;
    top = std::min(top, f.closingTop);
    bottom = std::max(bottom, f.closingBottom);
  }
  std::printf("  last line of text from 116.6 s to the end: screen rows %.0f to %.0f\n", top, bottom);
  for (double at = 88; at <= 120.01; at += 4) {
    auto f = std::lower_bound(path.begin(), path.end(), at,
                              [](const ScrollerFrame& s, double t) { return s.seconds < t; });
    if (f != path.end())
      std::printf("  %6.2f s: %4d text rows on screen, last line at rows %.0f..%.0f\n", f->seconds,
                  f->inkRows, f->closingTop, f->closingBottom);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc == 2 && std::strcmp(argv[1], "--quick") == 0;
  if (argc > 2 || (argc == 2 && !quick)) {
    std::fprintf(stderr, "usage: %s [--quick]\n", argv[0]);
    return 2;
  }
  if (!ChangeToExecutableDirectory()) return 1;  // the warning has named the directory and why

  // The frames to draw: finale stills, the strobe stretches, the closing frame.
  std::map<long, long> stills;  // frame -> time asked for
  if (quick) {
    for (long t : {89000L, 90200L, 100000L, 110000L}) stills[FirstFrameAtOrAfter(t)] = t;
  } else {
    for (long t = 88000; t <= 116500; t += 500) stills[FirstFrameAtOrAfter(t)] = t;
  }
  std::vector<Strobe> strobes;
  strobes.emplace_back("scene 6", quick ? 50000 : 49000, quick ? 50500 : 52500);
  strobes.emplace_back("scene 8", quick ? 67000 : 65690, quick ? 67500 : 70000);
  Closing closing{119500};
  closing.frame = FirstFrameAtOrAfter(closing.ms);

  std::vector<long> wanted;
  for (const auto& s : stills) wanted.push_back(s.first);
  for (Strobe& s : strobes) {
    s.first = FirstFrameAtOrAfter(s.firstMs);
    s.last = LastFrameAtOrBefore(s.lastMs);
    for (long k = s.first; k <= s.last; ++k) wanted.push_back(k);
  }
  wanted.push_back(closing.frame);
  std::sort(wanted.begin(), wanted.end());

  std::map<long, double> saturated;  // time asked for -> share
  long finaleFlip = -1;
  CaptureHooks hooks;
  hooks.stopAfter = wanted.back();
  hooks.skip = SkipAllBut(wanted);
  hooks.onScene = [&](int scene) {
    if (scene == 10) finaleFlip = FlipCount();
  };
  hooks.onFrame = [&](const FrameView& frame) {
    auto still = stills.find(frame.index);
    if (still != stills.end()) saturated[still->second] = SaturatedShare(frame);
    for (Strobe& s : strobes) {
      if (frame.index < s.first || frame.index > s.last) continue;
      s.counter.Add(frame);
      const long sinceStart = frame.index - s.first + 1;
      if (sinceStart % 30 == 0) s.seconds.emplace_back(FrameTime(frame.index) / 1000.0, s.counter.Window());
    }
    if (frame.index == closing.frame) CountLight(frame, closing);
  };
  const CaptureResult run = RunCapture(hooks);
  ShutdownPlatform();
  if (!run.error.empty()) {
    std::fprintf(stderr, "showcheck: %s\n", run.error.c_str());
    return 1;
  }

  std::printf("Finale stills: share of pixels with two or more channels at 255\n");
  double worst = 0, sum = 0;
  int over = 0;
  for (const auto& [ms, share] : saturated) {
    std::printf("  %7.1f s  %5.1f %%%s\n", ms / 1000.0, 100 * share, share > kSaturationLimit ? "  over 10 %" : "");
    worst = std::max(worst, share);
    sum += share;
    over += share > kSaturationLimit;
  }
  std::printf("  mean %.1f %%, worst %.1f %%, %d of %zu stills over 10 %%\n",
              saturated.empty() ? 0.0 : 100 * sum / saturated.size(), 100 * worst, over, saturated.size());

  std::printf("\nStrobes: flashes in the one-second window ending at each time (general / red)\n");
  FlashCount strobeWorst;
  for (Strobe& s : strobes) {
    std::printf("  %s, %.3f to %.3f s:", s.name, FrameTime(s.first) / 1000.0, FrameTime(s.last) / 1000.0);
    for (const auto& [t, c] : s.seconds) std::printf(" %.1f s %d/%d", t, c.general, c.red);
    const FlashCount w = s.counter.Worst();
    std::printf("\n    worst window: %d general, %d red (red transitions over %.1f %% of the screen)\n",
                w.general, w.red, 100 * w.redShare);
    strobeWorst.general = std::max(strobeWorst.general, w.general);
    strobeWorst.red = std::max(strobeWorst.red, w.red);
  }

  // Over the black closing veil only the credits are light.
  const bool whole = closing.lightPixels > 2000 && closing.top > 0 && closing.bottom < 599;
  std::printf("\nClosing frame at %.1f s: credits %s (%ld light pixels", closing.ms / 1000.0,
              whole ? "on screen" : "missing or cut by an edge", closing.lightPixels);
  if (closing.top >= 0) std::printf(" on rows %d to %d", closing.top, closing.bottom);
  std::printf(")\n");

  long withoutText = -1;
  Pixmap skroll;
  std::string error;
  if (finaleFlip >= 0 && DecodeImageFile("data/skroll.png", skroll, error)) {
    PrintScroller(TraceScroller(skroll, finaleFlip), withoutText);
  } else {
    std::printf("\nCredits scroller: not traced (%s)\n", error.empty() ? "the finale did not start" : error.c_str());
  }

  std::printf("\nsummary saturated.worst %.4f\n", worst);
  std::printf("summary saturated.over_limit %d\n", over);
  std::printf("summary flashes.general.worst %d\n", strobeWorst.general);
  std::printf("summary flashes.red.worst %d\n", strobeWorst.red);
  std::printf("summary closing.light_pixels %ld\n", closing.lightPixels);
  std::printf("summary closing.top %d\n", closing.top);
  std::printf("summary closing.bottom %d\n", closing.bottom);
  std::printf("summary scroller.frames_without_text %ld\n", withoutText);
  return 0;
}
