// The music loaded ahead on a second thread, and decoded ahead of the output
// on another while it plays: neither reads the hooks a test or tool may be
// replacing while they run (the loader times itself on the system's own
// clock), and every path joins them (the load that takes the loader's result,
// a start-up that ends before that load, closing the output).
#include <dirent.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "draw/loading.h"
#include "platform/audio.h"
#include "support/headless.h"
#include "support/hooks.h"
#include "support/ogg.h"

namespace {

int ThreadsOfThisProcess() {
  int n = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) n += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return n;
}

class PrefetchTest : public DisplayTest {};

TEST_F(PrefetchTest, WorkerReadsNoHookAndEveryPathJoinsIt) {
  const std::string path = TempPath("prefetched.ogg");
  WriteOgg(path, 22050, 2, 22050 * 3, [](long i, int c) { return float(0.3 * std::sin(0.01 * double(i + c))); });
  const std::thread::id main = std::this_thread::get_id();
  static std::atomic<int> hookReadsOffThread{0};
  hookReadsOffThread = 0;
  const auto count = [main] {
    if (std::this_thread::get_id() != main) ++hookReadsOffThread;
  };
  SetHook(&PlatformHooks::monotonicNow, std::function<double()>([count] {
            count();
            return 0.0;
          }));
  SetHook(&PlatformHooks::clock, std::function<int()>([count] {
            count();
            return 0;
          }));
  const int before = ThreadsOfThisProcess();
  LoadTimes() = {};

  // Dropped: the worker is joined and its result gone; the next load decodes.
  PrefetchSound(path, 0);
  DropPrefetchedSound();
  EXPECT_EQ(ThreadsOfThisProcess(), before) << "a dropped prefetch left its thread running";
  // Taken by the load of the same file.
  PrefetchSound(path, 0);
  TSound* sound = LoadSound(path, 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->rate, 22050);
  EXPECT_EQ(ThreadsOfThisProcess(), before) << "the load left the prefetch's thread running";
  EXPECT_GT(LoadTimes().musicDecode, 0.0) << "timed on the system clock, not the hooks' clock reading 0";
  EXPECT_EQ(hookReadsOffThread.load(), 0) << "the worker read the replaceable hooks";

  // Heard, through SDL's output that plays to nothing: the loader decodes the
  // first seconds, a decoder keeps the rest ahead of the output while it
  // plays, and closing the output joins both.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetHook(&PlatformHooks::silentAudio, false);
  testing::internal::CaptureStderr();
  PrefetchSound(path, 1);
  TSound* heard = LoadSound(path, 1);
  ASSERT_NE(heard, nullptr);
  EXPECT_TRUE(heard->looped);
  ASSERT_NE(Play(heard), nullptr);
  EXPECT_GT(ThreadsOfThisProcess(), before) << "nothing decodes ahead of the output";
  platform::CloseAudio();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the dummy output opened and played";
  EXPECT_EQ(ThreadsOfThisProcess(), before) << "closing the output left a thread running";
  EXPECT_EQ(hookReadsOffThread.load(), 0) << "the loader, the decoder or the output read the replaceable hooks";
}

}  // namespace
