// The real executable on a real X display (Xvfb, Mesa, SDL's x11 driver) and
// the real clock: ended by Escape, left to play to its end, ended by the
// desktop, and started with no display at all. The tests wait for what the
// demo publishes on its window (the scene, its Flips and presented frames),
// never for a fixed time, so a busy machine only makes them take longer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "decode/sound.h"
#include "watch.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// An X server of our own for the length of one test, its screen `size`
// pixels ("WIDTHxHEIGHT").
class Xvfb {
 public:
  explicit Xvfb(const std::string& size) {
    const std::string screen = size + "x24";
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes the number and then a newline; reading only the number
    // and closing the pipe would make that second write fail and end it.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A window manager on that display for the length of one test (none for an
// empty name), ready once it manages the windows there.
class WindowManager {
 public:
  WindowManager(const std::string& display, const std::string& name) {
    if (name.empty()) return;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      execlp(name.c_str(), name.c_str(), (char*)nullptr);
      _exit(127);
    }
    ready_ = pid_ > 0 && AwaitWindowManager(display, 60);
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = true;
};

// The demo (or the program given) as a child process with the environment
// given.
class Demo {
 public:
  explicit Demo(const std::vector<std::string>& env, const std::string& program = DEMO_BUILD_DIR "/demo") {
    pid_ = fork();
    if (pid_ == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("DEMO_GL");
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::freopen(StderrPath(getpid()).c_str(), "w", stderr);
      execl(program.c_str(), "demo", (char*)nullptr);
      _exit(127);
    }
  }
  ~Demo() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (pid_ > 0) std::remove(StderrPath(pid_).c_str());
  }
  // The exit status, or -1 if still running after the given seconds.
  int Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exited_ ? status_ : -1;
  }
  bool Running() { return Wait(0) == -1; }
  pid_t pid() const { return pid_; }
  std::string Stderr() const {
    std::ifstream in(StderrPath(pid_));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static std::string StderrPath(pid_t pid) {
    return std::string(DEMO_BUILD_DIR) + "/system-test-stderr-" + std::to_string(pid) + ".txt";
  }
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

std::vector<std::string> DesktopEnv(const Xvfb& x, const std::string& audio = "dummy") {
  return {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=" + audio};
}

// The X server a session runs on: its screen's size and the window manager
// (none when empty).
struct Desktop {
  std::string size = "1024x768";
  std::string windowManager;
};

// A demo on an X server of its own, watched from the start.
struct Session {
  explicit Session(const std::string& audio = "dummy", std::vector<std::string> extraEnv = {},
                   const Desktop& desktop = {}, const std::string& program = DEMO_BUILD_DIR "/demo")
      : x(desktop.size),
        manager(x.display(), desktop.windowManager),
        window(x.display()),
        demo(WithExtra(DesktopEnv(x, audio), std::move(extraEnv)), program) {}

  static std::vector<std::string> WithExtra(std::vector<std::string> env, std::vector<std::string> extra) {
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  // Take in the watcher's events until `done` holds; false when the demo
  // exits first or nothing happens for `safety` seconds (a hung demo).
  bool Await(const std::function<bool()>& done, double safety = 120.0) {
    auto last = Clock::now();
    long lastFlips = -1;
    while (!done()) {
      if (!demo.Running()) {
        window.Pump(0);
        return done();
      }
      window.Pump(0.05);
      if (window.progress().flips != lastFlips) {
        lastFlips = window.progress().flips;
        last = Clock::now();
      }
      if (Since(last) > safety) return false;
    }
    return true;
  }
  long Scene() const { return window.progress().scene; }
  long Flips() const { return window.progress().flips; }
  // Until the demo has made `n` more Flips: each frame polls Escape once, so
  // a key sent before is surely seen by then.
  bool AwaitFlips(long n) {
    const long until = Flips() + n;
    return Await([&] { return Flips() >= until; });
  }
  bool AwaitScene(long scene) {
    return Await([&] { return Scene() >= scene; });
  }

  Xvfb x;
  WindowManager manager;
  DemoWindow window;
  Demo demo;
};

// Escape once in each scene, waiting for the scene to change before the next
// press: the demo ends after the tenth.
void EscapeThroughEveryScene(Session& s) {
  ASSERT_TRUE(s.window.connected()) << "Xvfb did not start";
  ASSERT_TRUE(s.AwaitScene(1)) << "no scene started: " << s.demo.Stderr();
  for (long scene = 1; scene <= 10; ++scene) {
    ASSERT_EQ(s.Scene(), scene);
    s.window.TapEscape();
    if (scene < 10) {
      ASSERT_TRUE(s.AwaitScene(scene + 1)) << "Escape did not end scene " << scene;
    }
  }
  EXPECT_EQ(s.demo.Wait(60), 0) << s.demo.Stderr();
  EXPECT_LT(s.Scene(), 11);
}

TEST(System, TenEscapesEndTheDemoOneSceneEach) {
  Session s;
  EscapeThroughEveryScene(s);
}

TEST(System, WithoutAnAudioDeviceItRunsSilentAfterOneNotice) {
  Session s("no-such-audio-driver");
  EscapeThroughEveryScene(s);
  std::istringstream err(s.demo.Stderr());
  std::vector<std::string> notices;
  for (std::string line; std::getline(err, line);)
    if (line.find("notice:") != std::string::npos) notices.push_back(line);
  ASSERT_EQ(notices.size(), 1u) << s.demo.Stderr();
  EXPECT_NE(notices[0].find("silent"), std::string::npos) << notices[0];
}

// Ends the demo as a termination request does, expecting status 0, and gives
// the lines it wrote on stderr but the warning that drawing falls behind,
// which a busy machine may add.
std::vector<std::string> LinesAfterTermination(Session& s) {
  kill(s.demo.pid(), SIGTERM);
  EXPECT_EQ(s.demo.Wait(60), 0) << s.demo.Stderr();
  std::istringstream err(s.demo.Stderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(err, line);)
    if (line.find("drawing is too slow") == std::string::npos) lines.push_back(line);
  return lines;
}

// On a machine whose ALSA knows no device, as one without a sound card,
// ALSA's own complaints stay unprinted: our notice is the one line on stderr.
TEST(System, WithoutASoundCardOurNoticeIsTheOnlyLine) {
  Session s("alsa", {"ALSA_CONFIG_PATH=/dev/null"});
  ASSERT_TRUE(s.window.connected());
  ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
  const std::vector<std::string> lines = LinesAfterTermination(s);
  ASSERT_EQ(lines.size(), 1u) << s.demo.Stderr();
  EXPECT_EQ(lines[0].rfind("notice: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("runs silent"), std::string::npos) << lines[0];
}

// A copy of the demo run from a directory that is gone by the time it starts
// (removed once the copy was opened, and the copy run through that open
// file): the first line names the directory and the cause, and the demo
// carries on without its pictures and music, each of which says so.
TEST(System, DirectoryThatCannotBeEnteredIsNamedOnceFirst) {
  std::string dir = std::string(DEMO_BUILD_DIR) + "/system-test-gone-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string copy = dir + "/demo";
  std::filesystem::copy_file(DEMO_BUILD_DIR "/demo", copy);
  const int file = open(copy.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  std::filesystem::remove_all(dir);
  {
    Session s("dummy", {}, Desktop{}, "/proc/self/fd/" + std::to_string(file));
    ASSERT_TRUE(s.window.connected());
    ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
    kill(s.demo.pid(), SIGTERM);
    EXPECT_EQ(s.demo.Wait(60), 0) << s.demo.Stderr();
    std::istringstream err(s.demo.Stderr());
    std::string first;
    std::getline(err, first);
    EXPECT_EQ(first, "warning: cannot enter " + dir +
                         ", the directory of the program and its data/ (No such file or directory)")
        << s.demo.Stderr();
    EXPECT_EQ(s.demo.Stderr().find(dir, first.size()), std::string::npos) << "named more than once";
  }
  close(file);
}

TEST(System, EscapeHeldDownOrHammeredEndsOneSceneAPoll) {
  Session s;
  ASSERT_TRUE(s.window.connected());
  ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
  // Held down until the server has repeated it three times and the demo has
  // polled after that: one scene.
  s.window.PressEscape();
  ASSERT_TRUE(s.AwaitScene(2));
  const long presses = s.window.escapePresses();
  ASSERT_TRUE(s.Await([&] { return s.window.escapePresses() >= presses + 3; })) << "the key did not repeat";
  ASSERT_TRUE(s.AwaitFlips(3));
  s.window.ReleaseEscape();
  ASSERT_TRUE(s.AwaitFlips(3));
  EXPECT_EQ(s.Scene(), 2) << "the held key counted more than once";
  // Three presses while the demo is stopped all arrive before its next poll,
  // which counts them as one.
  kill(s.demo.pid(), SIGSTOP);
  for (int i = 0; i < 3; ++i) s.window.TapEscape();
  kill(s.demo.pid(), SIGCONT);
  ASSERT_TRUE(s.AwaitScene(3));
  ASSERT_TRUE(s.AwaitFlips(3));
  EXPECT_EQ(s.Scene(), 3) << "presses between two polls ended more than one scene";
  for (long scene = 3; scene <= 10; ++scene) {
    s.window.TapEscape();
    if (scene < 10) {
      ASSERT_TRUE(s.AwaitScene(scene + 1));
    }
  }
  EXPECT_EQ(s.demo.Wait(60), 0) << s.demo.Stderr();
}

// The demo ends within the frame it is in when asked: at most the Flip of
// that frame and the one after it come before it exits.
void ExpectEndsAtOnce(Session& s, long flipsWhenAsked, const std::string& what) {
  EXPECT_EQ(s.demo.Wait(60), 0) << what << ": " << s.demo.Stderr();
  s.window.Pump(0);
  EXPECT_LE(s.Flips() - flipsWhenAsked, 2) << what << ": frames drawn after the request";
  EXPECT_EQ(s.Scene(), 1) << what;
}

TEST(System, TerminationRequestEndsTheDemoAtOnceAndCleanly) {
  for (int sig : {SIGTERM, SIGINT}) {
    Session s;
    ASSERT_TRUE(s.window.connected());
    ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
    ASSERT_TRUE(s.AwaitFlips(2));
    kill(s.demo.pid(), sig);
    ExpectEndsAtOnce(s, s.Flips(), "signal " + std::to_string(sig));
  }
}

TEST(System, ClosingTheWindowEndsTheDemoAtOnceAndCleanly) {
  Session s;
  ASSERT_TRUE(s.window.connected());
  ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
  ASSERT_TRUE(s.AwaitFlips(2));
  s.window.Close();
  ExpectEndsAtOnce(s, s.Flips(), "close request");
}

// Whether every pixel of the rectangle is black.
bool AllBlack(const ScreenImage& image, int x0, int y0, int width, int height) {
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] | p[1] | p[2]) return false;
    }
  return true;
}

// The share of pixels that are not black along a line from (x, y), `n` steps of (dx, dy).
double LitShare(const ScreenImage& image, int x, int y, int dx, int dy, int n) {
  int lit = 0;
  for (int i = 0; i < n; ++i, x += dx, y += dy) {
    const unsigned char* p = image.At(x, y);
    lit += (p[0] | p[1] | p[2]) != 0;
  }
  return double(lit) / n;
}

// Full screen on a 1920 x 1080 desktop, on a bare X server (a kiosk) and under
// a window manager: the picture fills the 1440 x 1080 middle at 4:3, reaching
// its four edges, between black bars of 240 pixels. Scene 1 starts from white
// and fades to its picture, none of it black.
TEST(System, FullScreenFillsTheScreenAtFourToThreeBetweenBlackBars) {
  constexpr int kWidth = 1920, kHeight = 1080, kBar = 240, kPicture = kWidth - 2 * kBar;
  for (const std::string manager : {"", "matchbox-window-manager"}) {
    SCOPED_TRACE(manager.empty() ? "no window manager" : manager);
    Session s("dummy", {}, Desktop{std::to_string(kWidth) + "x" + std::to_string(kHeight), manager});
    ASSERT_TRUE(s.window.connected()) << "Xvfb did not start";
    ASSERT_TRUE(s.manager.ready()) << "the window manager did not start";
    ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
    // A window manager makes the window full-screen in its own time; scene 2
    // bounds the wait where nothing ever does.
    ASSERT_TRUE(s.Await([&] {
      return (s.window.width() == kWidth && s.window.height() == kHeight) || s.Scene() >= 2;
    }));
    const long presents = s.window.progress().presents;
    ASSERT_TRUE(s.Await([&] { return s.window.progress().presents >= presents + 5; })) << s.demo.Stderr();
    ScreenImage screen;
    ASSERT_TRUE(s.window.ReadScreen(screen));
    kill(s.demo.pid(), SIGTERM);
    EXPECT_EQ(s.demo.Wait(60), 0) << s.demo.Stderr();

    ASSERT_EQ(screen.width, kWidth);
    ASSERT_EQ(screen.height, kHeight);
    EXPECT_EQ(s.window.width(), kWidth) << "the window does not cover the screen";
    EXPECT_EQ(s.window.height(), kHeight) << "the window does not cover the screen";
    EXPECT_TRUE(AllBlack(screen, 0, 0, kBar, kHeight)) << "left bar";
    EXPECT_TRUE(AllBlack(screen, kWidth - kBar, 0, kBar, kHeight)) << "right bar";
    const int right = kWidth - kBar - 1, bottom = kHeight - 1;
    EXPECT_GT(LitShare(screen, kBar, 0, 0, 1, kHeight), 0.9) << "left edge of the picture";
    EXPECT_GT(LitShare(screen, right, 0, 0, 1, kHeight), 0.9) << "right edge of the picture";
    EXPECT_GT(LitShare(screen, kBar, 0, 1, 0, kPicture), 0.9) << "top edge of the picture";
    EXPECT_GT(LitShare(screen, kBar, bottom, 1, 0, kPicture), 0.9) << "bottom edge of the picture";
    EXPECT_GT(LitShare(screen, kBar, 0, 1, 1, kHeight), 0.9) << "the picture's diagonal";
  }
}

// Where the driver offers no OpenGL 3.3 core context (Mesa made to offer 2.1)
// the demo opens its window again on the fixed pipeline and plays, after one
// notice naming why; with DEMO_GL=shader it says it cannot, and ends with 1.
TEST(System, WithoutOpenGL33ItDrawsWithTheFixedPipelineUnlessShadersAreForced) {
  const std::string noCore = "MESA_GL_VERSION_OVERRIDE=2.1";
  {
    Session s("dummy", {noCore});
    ASSERT_TRUE(s.window.connected());
    ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
    const long presents = s.window.progress().presents;
    ASSERT_TRUE(s.Await([&] { return s.window.progress().presents >= presents + 3; })) << s.demo.Stderr();
    const std::vector<std::string> lines = LinesAfterTermination(s);
    ASSERT_EQ(lines.size(), 1u) << s.demo.Stderr();
    EXPECT_EQ(lines[0].rfind("notice: cannot create an OpenGL 3.3 core context (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("); drawing with the fixed-function pipeline"), std::string::npos) << lines[0];
  }
  {
    Session s("dummy", {noCore, "DEMO_GL=shader"});
    ASSERT_TRUE(s.window.connected());
    EXPECT_EQ(s.demo.Wait(60), 1);
    EXPECT_EQ(s.demo.Stderr().rfind("demo: cannot draw with the shader backend that DEMO_GL=shader asks for: "
                                    "cannot create an OpenGL 3.3 core context (", 0), 0u)
        << s.demo.Stderr();
    EXPECT_EQ(s.Flips(), 0);
  }
}

TEST(System, NoDisplayIsOneClearLineAndStatusOne) {
  Demo demo({"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(demo.Wait(60), 1);
  std::string err = demo.Stderr();
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

// Left alone, it plays to the end of its last scene, 120 s after the music
// started, each scene starting at its time on the wall clock, and the audio
// it plays is the music from its first sample. A busy machine draws fewer
// frames but keeps the times, within these margins.
TEST(System, LeftAlonePlaysTwoMinutesInTimeWithItsMusic) {
  constexpr double kEarly = 0.25, kLate = 1.0;
  const double kSceneStarts[] = {0, 7, 14, 28, 42, 49, 52.5, 65.69, 70, 87.59};
  std::string audio = std::string(DEMO_BUILD_DIR) + "/system-test-audio-" + std::to_string(getpid()) + ".raw";
  const auto launched = Clock::now();
  Session s("disk", {"SDL_DISKAUDIOFILE=" + audio});
  ASSERT_TRUE(s.window.connected());
  ASSERT_TRUE(s.AwaitScene(1)) << s.demo.Stderr();
  const auto first = Clock::now();
  const double startUp = Since(launched);
  std::vector<double> starts = {0.0};
  for (long scene = 2; scene <= 10; ++scene) {
    ASSERT_TRUE(s.AwaitScene(scene)) << s.demo.Stderr();
    starts.push_back(Since(first));
    // The window hidden for the length of scene 3: the demo keeps its timing
    // and presents nothing while hidden (but the frame already on its way),
    // then draws again once shown.
    if (scene == 3) {
      s.window.Unmap();
      const long presents = s.window.progress().presents;
      ASSERT_TRUE(s.AwaitScene(4)) << s.demo.Stderr();
      starts.push_back(Since(first));
      EXPECT_LE(s.window.progress().presents - presents, 2) << "frames presented while hidden";
      s.window.Map();
      const long hidden = s.window.progress().presents;
      EXPECT_TRUE(s.Await([&] { return s.window.progress().presents > hidden + 10; })) << "no frames after showing";
      scene = 4;
    }
  }
  EXPECT_EQ(s.demo.Wait(150), 0) << s.demo.Stderr();
  const double ran = Since(first);
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_GE(starts[i], kSceneStarts[i] - kEarly) << "scene " << i + 1;
    EXPECT_LE(starts[i], kSceneStarts[i] + kLate) << "scene " << i + 1;
  }
  EXPECT_GE(ran, 120.0 - kEarly);
  EXPECT_LE(ran, 120.0 + kLate) << "the scenes fell behind the clock";

  PcmData music;
  std::string error;
  ASSERT_TRUE(DecodeOggVorbisFile(std::string(DEMO_BUILD_DIR) + "/data/tusmu.ogg", music, error)) << error;
  std::ifstream raw(audio, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
  raw.close();
  std::remove(audio.c_str());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // The device plays silence while paused, from its opening during start-up
  // to the music's start with scene 1.
  size_t lead = 0;
  while (lead < samples.size() && samples[lead] == 0) ++lead;
  size_t musicLead = 0;
  while (musicLead < music.samples.size() && music.samples[musicLead] == 0) ++musicLead;
  ASSERT_GT(samples.size(), lead + 44100 * 2) << "too little audio was played";
  EXPECT_LT((double(lead) - double(musicLead)) / (44100 * 2), startUp + kEarly) << "the music started after scene 1";
  for (size_t i = 0; i < size_t(44100 * 2); ++i)
    ASSERT_EQ(samples[lead + i], music.samples[musicLead + i]) << "sample " << i;
}

}  // namespace
