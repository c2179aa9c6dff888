// The generated soundtrack, data/tusmu.ogg, read back through the demo's own
// decoder: its format and length, its level, loudness and true peak, that it
// ends in silence, that the generator makes the same bytes every time, and
// that the music changes audibly, in time, wherever the picture changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "decode/sound.h"
#include "measure.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::string MusicPath() { return std::string(DEMO_BUILD_DIR) + "/data/tusmu.ogg"; }

double ToDb(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-10)); }

class MusicFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { decoded_ = DecodeOggVorbisFile(MusicPath(), pcm_, error_); }

  void SetUp() override {
    ASSERT_TRUE(decoded_) << MusicPath() << ": " << error_;
    ASSERT_EQ(pcm_.channels, 2);
    ASSERT_EQ(pcm_.rate, kRate);
  }

  static const PcmData& Pcm() { return pcm_; }

  // The decoded file as floating-point channels, made once.
  static const measure::Audio& Audio() {
    static measure::Audio audio;
    if (audio.Frames() == 0 && pcm_.Frames() > 0) {
      audio.rate = pcm_.rate;
      for (size_t i = 0; i + 1 < pcm_.samples.size(); i += 2) {
        audio.l.push_back(pcm_.samples[i] / 32768.0f);
        audio.r.push_back(pcm_.samples[i + 1] / 32768.0f);
      }
    }
    return audio;
  }

  // Frame range [from, to) seconds, clipped to the file.
  static void Frames(double from, double to, size_t& begin, size_t& end) {
    const size_t n = pcm_.Frames();
    begin = std::min(n, size_t(std::lround(from * kRate)));
    end = std::min(n, size_t(std::lround(to * kRate)));
  }

  // RMS of both channels over [from, to) seconds, in dB relative to full scale.
  static double RmsDb(double from, double to) {
    size_t begin, end;
    Frames(from, to, begin, end);
    double sum = 0.0;
    for (size_t i = 2 * begin; i < 2 * end; ++i) sum += double(pcm_.samples[i]) * pcm_.samples[i];
    const double count = 2.0 * double(end - begin);
    return count > 0 ? ToDb(std::sqrt(sum / count) / 32768.0) : ToDb(0.0);
  }

  static double PeakDb(double from, double to) {
    size_t begin, end;
    Frames(from, to, begin, end);
    int peak = 0;
    for (size_t i = 2 * begin; i < 2 * end; ++i) peak = std::max(peak, std::abs(int(pcm_.samples[i])));
    return ToDb(peak / 32768.0);
  }

 private:
  static PcmData pcm_;
  static bool decoded_;
  static std::string error_;
};

PcmData MusicFile::pcm_;
bool MusicFile::decoded_ = false;
std::string MusicFile::error_;

TEST_F(MusicFile, LastsTheWholeDemo) {
  EXPECT_GE(double(Pcm().Frames()) / kRate, 120.5);
  EXPECT_LE(double(Pcm().Frames()) / kRate, 125.0);
}

TEST_F(MusicFile, PeaksStayBelowMinusOneDbfsButTheMixIsNotQuiet) {
  const double peak = PeakDb(0.0, 1e9);
  EXPECT_LT(peak, -1.0);
  EXPECT_GT(peak, -4.0);
  EXPECT_GT(RmsDb(0.0, 116.6), -24.0);
}

TEST_F(MusicFile, FadesOutToSilence) {
  // The last chord lands with the closing veil at 116.6 s; from there the
  // level falls every half second, is far down before 120 s, and the last
  // second is silent.
  const double first = RmsDb(116.6, 117.1);
  EXPECT_GT(first, -35.0);
  double previous = first;
  for (double t = 117.1; t < 120.0; t += 0.5) {
    const double level = RmsDb(t, t + 0.5);
    EXPECT_LT(level, previous + 0.5) << "at " << t << " s";
    previous = level;
  }
  EXPECT_LT(RmsDb(119.0, 119.5), first - 20.0);
  const double end = double(Pcm().Frames()) / kRate;
  EXPECT_LT(PeakDb(end - 1.0, end), -60.0);
}

TEST_F(MusicFile, KickAndBassStayCentredAndTheMixFoldsToMono) {
  // Energy of the side signal (L-R) against the mid (L+R), overall and
  // below about 150 Hz where the kick and bass live.
  const double a = 1.0 - std::exp(-2.0 * kPi * 150.0 / kRate);
  double mid = 0.0, side = 0.0, lowMid = 0.0, lowSide = 0.0, lm = 0.0, ls = 0.0;
  const std::vector<int16_t>& s = Pcm().samples;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const double m = (double(s[i]) + s[i + 1]) * 0.5, d = (double(s[i]) - s[i + 1]) * 0.5;
    mid += m * m;
    side += d * d;
    lm += a * (m - lm);
    ls += a * (d - ls);
    lowMid += lm * lm;
    lowSide += ls * ls;
  }
  EXPECT_LT(10.0 * std::log10(side / mid), -8.0);
  EXPECT_LT(10.0 * std::log10(lowSide / lowMid), -15.0);
}

// Where a section starts or a layer comes in or drops out, the level of the
// music steps too: a section starting, a layer coming in, a build stepping
// up, a break. Each change is compared over a span on either side (a bar,
// or less where the next change comes sooner).
TEST_F(MusicFile, LoudnessStepsWhereThePictureChanges) {
  struct Change {
    double seconds, span;
    const char* what;
  };
  const Change kChanges[] = {
      {7.001, 1.75, "vortex: kick and bass come in"},
      {14.001, 1.75, "orbiting discs: the groove"},
      {28.001, 1.75, "twisting bar: main beat"},
      {42.001, 1.75, "sliding trains: build-up starts"},
      {43.800, 1.75, "2x2 tiles"},
      {45.561, 1.70, "3x3 tiles"},
      {47.291, 1.70, "4x4 tiles"},
      {49.001, 1.70, "strobe"},
      {52.501, 1.75, "kaleidoscopes: back to pads"},
      {56.061, 1.75, "kick enters"},
      {57.811, 1.75, "bass enters"},
      {59.561, 1.75, "hats and claps enter"},
      {63.061, 1.75, "lead enters"},
      {64.814, 0.87, "the short bar's tom fill before the second strobe"},
      {70.001, 1.75, "second twister"},
      {73.581, 1.75, "tiles grow"},
      {77.081, 1.75, "overlay"},
      {80.581, 1.75, "colour split"},
      {84.081, 1.75, "echo: the beat drops out"},
      {87.590, 1.75, "finale"},
      {98.100, 1.75, "finale lifts a tone"},
      {108.611, 1.75, "breakdown"},
      {116.600, 0.95, "last chord"},
  };
  for (const Change& c : kChanges) {
    const double before = RmsDb(c.seconds - c.span, c.seconds), after = RmsDb(c.seconds, c.seconds + c.span);
    EXPECT_GT(std::fabs(after - before), 1.5)
        << c.seconds << " s (" << c.what << "): " << before << " dB before, " << after << " dB after";
  }
}

// Every timed change of the picture, at the first millisecond of the scene
// clock that shows it, with what the music does there.
struct Cue {
  int ms;
  const char* picture;
  const char* music;
};
const Cue kCues[] = {
    {6001, "the mascot starts to spin", "tom pickup and riser"},
    {7001, "scene 2: vortex", "kick and bass come in"},
    {12001, "the vortex spins faster", "snare roll and riser"},
    {14001, "scene 3: orbiting discs", "impact, the groove"},
    {21001, "the dancer", "claps, open hats, arpeggio"},
    {28001, "scene 4: twister", "main beat and the tune"},
    {35001, "zoom echo", "answer phrase, ride, pads"},
    {42001, "scene 5: sliding trains", "build-up: the beat drops out"},
    {43800, "2x2 tiles", "kick, hats, snare in eighths"},
    {45561, "3x3 tiles", "bass, snare in sixteenths"},
    {47291, "4x4 tiles", "full beat"},
    {49001, "scene 6: strobe", "the drop"},
    {52501, "scene 7: rows", "back to pads"},
    {56061, "kaleidoscope", "kick enters"},
    {57811, "second kaleidoscope", "bass enters"},
    {59561, "thumbnail column", "hats and claps enter"},
    {63061, "third kaleidoscope", "lead and snare enter"},
    {65691, "scene 8: strobe", "the second drop"},
    {70001, "scene 9: twister", "pushed downbeat, new section"},
    {73581, "3x3 tiles", "bass and arpeggio"},
    {77081, "4x4 tiles, overlay", "claps and the answer phrase"},
    {80581, "5x5 tiles, colour split", "snare roll and ride"},
    {84081, "6x6 tiles, zoom echo", "the beat drops out"},
    {87590, "scene 10: finale", "the tune returns, full band"},
    {90090, "kaleidoscope", "a stop, then an off-beat hit"},
    {98100, "2x2 tiles", "the finale lifts a tone"},
    {108611, "3x3 tiles", "breakdown"},
    {115621, "tiles end", "the band stops on a hit"},
    {116600, "closing veil", "the last chord"},
};

// The onset that marks a cue: the strongest within a quarter of a second
// on either side, so that a change heard early or late shows as such.
struct CueOnset {
  double seconds = 0.0, strength = 0.0;
  double nearest = 0.0;     // the nearest onset of any strength
  double prominence = 0.0;  // strength over the median strength of the onsets within 0.6 s
};
CueOnset OnsetAt(const measure::Audio& audio, double t) {
  const std::vector<measure::Onset> onsets = measure::DetectOnsets(audio, t - 0.6, t + 0.6);
  CueOnset best;
  best.nearest = -1e9;
  std::vector<double> strengths;
  for (const measure::Onset& o : onsets) {
    strengths.push_back(o.strength);
    if (std::fabs(o.seconds - t) < std::fabs(best.nearest - t)) best.nearest = o.seconds;
    if (std::fabs(o.seconds - t) <= 0.25 && o.strength > best.strength) {
      best.seconds = o.seconds;
      best.strength = o.strength;
    }
  }
  if (!strengths.empty()) {
    std::nth_element(strengths.begin(), strengths.begin() + long(strengths.size() / 2), strengths.end());
    best.prominence = best.strength / strengths[strengths.size() / 2];
  }
  return best;
}

// Prints the table of picture changes against the music and checks that
// the music changes with the picture, clearly: within 10 ms, never more
// than 10 ms ahead of it (the strongest onset within a quarter second is
// the one that counts), and standing out from the onsets around it.
TEST_F(MusicFile, ChangesWithThePicture) {
  std::printf("%9s  %-26s %8s %10s %8s %6s  %s\n", "picture", "what the picture does", "nearest", "strongest",
              "offset", "prom.", "what the music does");
  double worst = 0.0;
  for (const Cue& cue : kCues) {
    const double t = cue.ms / 1000.0;
    const CueOnset o = OnsetAt(Audio(), t);
    const double offset = (o.seconds - t) * 1000.0;
    std::printf("%9.3f  %-26s %+8.1f %10.3f %+8.1f %6.1f  %s\n", t, cue.picture, (o.nearest - t) * 1000.0,
                o.seconds, offset, o.prominence, cue.music);
    worst = std::max(worst, std::fabs(offset));
    EXPECT_LE(std::fabs(offset), 10.0) << cue.ms << " ms, " << cue.picture;
    // Clearly heard: at least twice as strong as the usual onset around it.
    EXPECT_GE(o.prominence, 2.0) << cue.ms << " ms, " << cue.picture;
  }
  // The last change is the end of the program at 120.001 s, where the
  // fade closes: the music falls silent (below -70 dBFS in 2 ms windows)
  // then, and not before.
  const double end = 120.001;
  double silent = 0.0;
  for (double t = end - 1.0; t < end + 0.5; t += 0.002)
    if (RmsDb(t, t + 0.002) > -70.0) silent = t + 0.002;
  std::printf("%9.3f  %-26s %8s %10.3f %+8.1f %6s  %s\n", end, "scene 10 ends", "", silent, (silent - end) * 1000.0, "",
              "the fade closes to silence");
  EXPECT_LE(std::fabs(silent - end) * 1000.0, 10.0) << "the music falls silent at " << silent << " s";
  worst = std::max(worst, std::fabs(silent - end) * 1000.0);
  std::printf("largest offset %.1f ms\n", worst);
}

// Loudness and true peak within their limits, printed with the balance of
// the octave bands and the width of the stereo image. The low mids (250 to
// 500 Hz, where pads, bass harmonics and the room pile up) sit well below
// the bass octave, so that the bass stays clear.
TEST_F(MusicFile, LoudnessTruePeakAndBalance) {
  const double lufs = measure::IntegratedLoudness(Audio()), peak = measure::TruePeakDb(Audio());
  std::printf("integrated loudness %.2f LUFS, true peak %.2f dBTP, sample peak %.2f dBFS\n", lufs, peak,
              measure::SamplePeakDb(Audio()));
  std::printf("side %.1f dB below mid; octave bands (dB):", -measure::SideToMidDb(Audio()));
  const std::vector<measure::BandLevel> bands = measure::OctaveBands(Audio(), 31.25, 9);
  for (const measure::BandLevel& b : bands) std::printf(" %g:%.1f", b.lowHz, b.db);
  std::printf("\n");
  EXPECT_NEAR(lufs, -14.0, 1.0);
  EXPECT_LE(peak, -1.0);
  const double bass = bands[1].db, lowMids = bands[3].db;  // 62.5-125 Hz and 250-500 Hz
  EXPECT_LT(lowMids, bass - 4.0) << "62.5-125 Hz: " << bass << " dB, 250-500 Hz: " << lowMids;
}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MusicGenerator, RerunWritesIdenticalBytes) {
  std::ostringstream name;
  name << ::testing::TempDir() << "tusmu_rerun_" << getpid() << ".ogg";
  const std::string path = name.str();
  const std::string command = std::string("\"") + GEN_MUSIC_EXE + "\" \"" + path + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<char> again = ReadAll(path), built = ReadAll(MusicPath());
  std::remove(path.c_str());
  ASSERT_FALSE(built.empty()) << MusicPath();
  EXPECT_EQ(again.size(), built.size());
  EXPECT_TRUE(again == built) << "a second run of the generator wrote different bytes";
}

}  // namespace
