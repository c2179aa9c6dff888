// Timing the demo: the GPU is drained at the end of every frame, so each
// frame's time is what it cost to render, not what the driver queued.
#include "bench.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>

#include "draw/display.h"
#include "draw/loading.h"
#include "platform/backend.h"
#include "schedule/schedule.h"

namespace {

// Times are kept in milliseconds; an empty input leaves all three at 0.
struct Stats {
  double median = 0, p95 = 0, worst = 0;
};

// Nearest-rank percentiles of the frame times, in milliseconds.
Stats Summarise(std::vector<double> seconds) {
  Stats s;
  if (seconds.empty()) return s;
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  // For an even count this takes the lower of the two middle times; with 4 frames it is index 1.
  s.median = seconds[(n - 1) / 2] * 1000;
  // Nearest rank is ceil(0.95 n) minus one: 10 frames give (950 + 99) / 100 - 1 = 9, the worst
  // frame; 100 frames give index 94.
  s.p95 = seconds[std::min(n - 1, (n * 95 + 99) / 100 - 1)] * 1000;
  s.worst = seconds.back() * 1000;
  return s;
}

#if defined(_WIN32)

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  // Both in units of 100 ns.
  const auto ticks = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime); };
  // Kernel and user time are added and the 100 ns ticks are turned into seconds.
  return (ticks(kernel) + ticks(user)) * 1e-7;
}

#else

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are added, whole seconds and microseconds apart.
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

#endif

}  // namespace

Bench::Bench(double launched) : launched_(launched) {
  // -1 marks a scene that never started, which Report prints as a row of dashes.
  std::fill(std::begin(sceneStart_), std::end(sceneStart_), -1L);
  frameSeconds_.reserve(size_t(kDemoFrames) + 1024);  // no allocation while the scenes run
}

void Bench::Start() {
  // Draining here keeps work queued before the scenes out of the first frame's time.
  FinishDrawing();
  last_ = Now();
  cpuAtStart_ = CpuSeconds();
}

void Bench::FirstFlip() {
  FinishDrawing();
  firstFlip_ = Now() - launched_;
}

void Bench::SceneStarts(int scene) {
  // The Flip count at the scene's start is the index of its first frame in frameSeconds_; scenes
  // outside 1 to 10 are ignored.
  if (scene >= 1 && scene <= 10) sceneStart_[scene] = FlipCount();
}

void Bench::FrameDone(long) {
  FinishDrawing();
  const double now = Now();
  // Each entry is the time since the previous drained frame, or since Start for the first.
  frameSeconds_.push_back(now - last_);
  last_ = now;
}

void Bench::Report(FILE* out, const CaptureResult& run) const {
  const std::string renderer = RendererName();
  const long frames = long(frameSeconds_.size());
  std::fprintf(out, "demo-capture --bench: %ld frames at 800 x 600\n\n", frames);
  std::fprintf(out, "scene  frames  median ms  p95 ms  worst ms\n");
  double total = 0;
  for (double s : frameSeconds_) total += s;
  for (int scene = 1; scene <= 10; ++scene) {
    const long from = sceneStart_[scene];
    // A scene that started after the last recorded frame has no frames to summarise.
    if (from < 0 || from >= frames) {
      std::fprintf(out, "%5d  %6d  %9s  %6s  %8s\n", scene, 0, "-", "-", "-");
      continue;
    }
    long to = frames;
    // The scene ends where the next started scene begins; if scene 4 never started, scene 3 runs
    // to scene 5's first frame.
    for (int next = scene + 1; next <= 10; ++next)
      if (sceneStart_[next] >= 0) {
        to = std::min(sceneStart_[next], frames);
        break;
      }
    // Frame k belongs to the scene that made the k-th Flip.
    Stats s = Summarise(std::vector<double>(frameSeconds_.begin() + from, frameSeconds_.begin() + to));
    std::fprintf(out, "%5d  %6ld  %9.2f  %6.2f  %8.2f\n", scene, to - from, s.median, s.p95, s.worst);
  }
  Stats all = Summarise(frameSeconds_);
  std::fprintf(out, "  all  %6ld  %9.2f  %6.2f  %8.2f\n\n", frames, all.median, all.p95, all.worst);
  // The total is the sum of frame times, so frames per second leaves out start-up.
  std::fprintf(out, "whole run: %ld frames in %.2f s (%.2f s of CPU), %.1f frames per second\n", frames, total,
               CpuSeconds() - cpuAtStart_, total > 0 ? double(frames) / total : 0.0);
  std::fprintf(out, "           (a 60 Hz frame has 16.67 ms)\n\n");

  const LoadTimings& t = LoadTimes();
  const double ms = 1000;
  if (firstFlip_ >= 0) std::fprintf(out, "start-up: %.1f ms from launch to the first Flip\n", firstFlip_ * ms);
  std::fprintf(out, "  Startup()          %8.1f ms\n", run.startupSeconds * ms);
  std::fprintf(out, "    image decoding   %8.1f ms\n", t.imageDecode * ms);
  std::fprintf(out, "    texture upload   %8.1f ms\n", t.textureUpload * ms);
  std::fprintf(out, "    music decoding   %8.1f ms (start-up waited %.1f ms for it)\n", t.musicDecode * ms,
               t.musicWait * ms);
  // Only the time start-up waited for the music is taken off, not the whole music decoding.
  std::fprintf(out, "    display and rest %8.1f ms\n",
               (run.startupSeconds - t.imageDecode - t.textureUpload - t.musicWait) * ms);
  std::fprintf(out, "renderer: %s\n", renderer.empty() ? "(unknown)" : renderer.c_str());
  std::fprintf(out, "backend: %s\n", BackendName(DrawingBackend()));
}
