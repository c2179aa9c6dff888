// Plays the Windows build's demo through Wine on an X server and checks it
// as a person at the keyboard would: its window covers the screen, it shows
// pictures, each Escape ends the scene that plays, and the tenth press ends
// the demo with status 0. It waits for what the demo publishes on its window
// (the scene and the moment of the music it began at, in its name) and for
// the process's end, never for a fixed time.
//
//   watch-windows DISPLAY WIDTHxHEIGHT COMMAND...
//
// The screen's size is given, and the command runs with DISPLAY set; its
// output goes where this program's goes. Prints one "ok" line per check, or a
// "FAIL" line and exits 1.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../watch.h"
#include "scenes/scene_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// No step takes this long unless something is wrong: Wine's first start on a
// busy machine takes tens of seconds, a scene under a software renderer a few.
constexpr double kPatience = 600;

pid_t child = -1;
int childStatus = 0;

bool ChildRunning() {
  if (child <= 0) return false;
  if (waitpid(child, &childStatus, WNOHANG) == child) {
    child = -1;
    return false;
  }
  return true;
}

[[noreturn]] void Fail(const std::string& what) {
  std::printf("FAIL  windows: %s\n", what.c_str());
  std::fflush(stdout);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  std::exit(1);
}

// Pumps the window's events until done() holds; fails when the demo ends
// first (unless that is what is awaited) or after kPatience.
void Await(DemoWindow& window, const std::string& what, const std::function<bool()>& done) {
  const auto start = Clock::now();
  while (!done()) {
    if (!ChildRunning()) {
      if (done()) return;
      Fail("the demo ended (status " + std::to_string(childStatus) + ") while waiting for " + what);
    }
    if (std::chrono::duration<double>(Clock::now() - start).count() > kPatience)
      Fail("no " + what + " within " + std::to_string(int(kPatience)) + " s");
    window.Pump(0.1);
  }
}

// Something other than black anywhere on the screen.
bool ShowsAPicture(DemoWindow& window) {
  ScreenImage image;
  if (!window.ReadScreen(image)) return false;
  for (unsigned char c : image.rgb)
    if (c > 16) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: watch-windows DISPLAY WIDTHxHEIGHT COMMAND...\n");
    return 2;
  }
  const std::string display = argv[1];
  DemoWindow window(display);
  if (!window.connected()) Fail("cannot connect to the X server " + display);

  child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  if (child < 0) Fail("cannot start " + std::string(argv[3]));

  Await(window, "window of scene 1", [&] { return window.found() && window.progress().scene >= 1; });
  if (window.progress().scene != 1) Fail("the first scene published is " + std::to_string(window.progress().scene));
  Await(window, "full-screen window", [&] { return window.width() == width && window.height() == height; });
  std::printf("ok    windows: the window covers the %dx%d screen\n", width, height);
  Await(window, "picture on the screen", [&] { return ShowsAPicture(window); });
  std::printf("ok    windows: it shows pictures\n");

  for (long pressed = 1; pressed <= 9; ++pressed) {
    window.TapEscape();
    Await(window, "scene " + std::to_string(pressed + 1) + " after " + std::to_string(pressed) + " Escape presses",
          [&] { return window.progress().scene == pressed + 1; });
  }
  // Left alone, scene 10 begins when scene 9 ends, at 87.59 s of music; the
  // presses must have ended the scenes well before their time.
  const double tenthAt = double(window.progress().flips) / 60;
  if (tenthAt >= kSceneEnds[8])
    Fail("scene 10 began at " + std::to_string(tenthAt) + " s of music, as if the presses had ended nothing");
  std::printf("ok    windows: each of nine Escape presses ended its scene (scene 10 began at %.0f s of music)\n", tenthAt);
  window.TapEscape();
  Await(window, "end after the tenth Escape press", [&] { return !ChildRunning(); });
  if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
    Fail("the demo ended with status " + std::to_string(childStatus) + " on the tenth Escape press");
  std::printf("ok    windows: the tenth press ended the demo, status 0\n");
  return 0;
}
