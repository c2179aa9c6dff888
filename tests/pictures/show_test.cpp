// The show as a viewer meets it, measured by showcheck on frames of the real
// demo: the strobes of scenes 6 and 8 flicker in hue without flashing, the
// finale's city does not burn out, and the credits stay on screen over the
// closing black to the last frame. One run of the tool renders the frames for
// all of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Report {
  int status = -1;
  std::string text;
  std::map<std::string, double> summary;  // the "summary KEY VALUE" lines
};

Report RunShowcheck() {
  Report report;
  const std::string command = std::string("\"") + SHOWCHECK_EXE + "\" --quick 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return report;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) report.text.append(buffer, n);
  report.status = pclose(pipe);
  std::istringstream lines(report.text);
  std::string word, key;
  double value;
  while (lines >> word)
    if (word == "summary" && lines >> key >> value) report.summary[key] = value;
  return report;
}

TEST(Show, StrobesFinaleAndClosingCreditsKeepTheirRules) {
  const Report run = RunShowcheck();
  ASSERT_EQ(run.status, 0) << run.text;
  auto value = [&](const std::string& key) {
    EXPECT_TRUE(run.summary.count(key)) << key << " missing from:\n" << run.text;
    return run.summary.count(key) ? run.summary.at(key) : -1.0;
  };
  SCOPED_TRACE(run.text);

  // Half a second of each strobe scene. The strobe repeats every five frames,
  // so a whole second holds twice the flashes of that half: at most three a
  // second allows one in the half. No red flash at all.
  EXPECT_LE(value("flashes.general.worst"), 1);
  EXPECT_EQ(value("flashes.red.worst"), 0);

  // Stills of the finale under the kaleidoscope, both tile grids and the pan:
  // no more than a tenth of the screen with two or more channels at full.
  EXPECT_EQ(value("saturated.over_limit"), 0);
  EXPECT_LE(value("saturated.worst"), 0.10);

  // Half a second before the end, under the black veil: the closing lines are
  // on screen whole, not cut by either edge.
  EXPECT_GT(value("closing.light_pixels"), 2000);
  EXPECT_GT(value("closing.top"), 0);
  EXPECT_LT(value("closing.bottom"), 599);
  // And every frame of the finale has some of the credits on screen.
  EXPECT_EQ(value("scroller.frames_without_text"), 0);
}

}  // namespace
