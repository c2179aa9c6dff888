// Chained OGG Vorbis files (one whole stream after another, as concatenating
// two files makes): every link plays, one after the other, in the format of
// the first, whatever the later links' rates and channel counts.
#include <cmath>

#include "decode/sound.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/ogg.h"

namespace {

constexpr double kPi = 3.14159265358979;

struct Link {
  int rate, channels;
  double seconds;
  double hertz;           // the tone on every channel
  unsigned declared = 0;  // when not 0, the rate the link's header claims instead
};

Bytes Chain(const std::string& name, const std::vector<Link>& links, int serial = 100) {
  Bytes chain;
  for (const Link& l : links) {
    const std::string path = TempPath(name + "-link" + std::to_string(serial) + ".ogg");
    WriteOgg(
        path, l.rate, l.channels, long(l.seconds * l.rate),
        [&](long i, int) { return float(0.5 * std::sin(2 * kPi * l.hertz * double(i) / l.rate)); }, serial++);
    Bytes one = l.declared ? WithDeclaredRate(ReadAll(path), l.declared) : ReadAll(path);
    chain.insert(chain.end(), one.begin(), one.end());
  }
  return chain;
}

// The frames [from, to) of the first channel, as -1..1.
std::vector<double> Span(const PcmData& pcm, size_t from, size_t to) {
  std::vector<double> span;
  for (size_t i = from; i < to && i < pcm.Frames(); ++i)
    span.push_back(pcm.samples[i * size_t(pcm.channels)] / 32768.0);
  return span;
}

double Rms(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x * x;
  return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

// The strength of one frequency in the span (the amplitude of a sine of it).
double Strength(const std::vector<double>& v, double hertz, int rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double phase = 2 * kPi * hertz * double(i) / rate;
    re += v[i] * std::cos(phase);
    im += v[i] * std::sin(phase);
  }
  return v.empty() ? 0 : 2 * std::hypot(re, im) / double(v.size());
}

TEST(DecodeChainedSound, EveryLinkPlaysInTheFirstLinksFormat) {
  const struct {
    const char* what;
    std::vector<Link> links;
  } cases[] = {
      {"same format", {{44100, 2, 0.5, 440}, {44100, 2, 0.5, 1000}, {44100, 2, 0.25, 660}}},
      {"stereo then mono", {{44100, 2, 0.5, 440}, {44100, 1, 0.5, 1000}}},
      {"mono then four channels", {{22050, 1, 0.5, 440}, {22050, 4, 0.5, 1000}}},
      {"a lower rate", {{44100, 2, 0.5, 440}, {22050, 2, 0.5, 1000}}},
      {"a higher rate and more channels", {{22050, 1, 0.5, 440}, {48000, 3, 0.5, 1000}}},
      {"a far lower rate, mono", {{48000, 2, 0.5, 440}, {8000, 1, 0.5, 1000}}},
      {"a rate in no small ratio to the first", {{44100, 2, 0.5, 440}, {44100, 1, 0.5, 1000, 44101}}},
  };
  for (const auto& c : cases) {
    const Bytes chain = Chain("chain", c.links);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(DecodeOggVorbis(chain.data(), chain.size(), pcm, error)) << c.what << ": " << error;
    EXPECT_EQ(error, "") << c.what;
    const Link& first = c.links[0];
    EXPECT_EQ(pcm.rate, first.rate) << c.what;
    EXPECT_EQ(pcm.channels, first.channels == 1 ? 1 : 2) << c.what;
    // Each link in its place, as long as it was, its tone at its pitch and
    // loudness: a link played at the wrong rate would be off in all three.
    size_t at = 0;
    for (const Link& l : c.links) {
      const size_t frames = size_t(std::lround(l.seconds * pcm.rate));
      const size_t margin = size_t(pcm.rate / 50);
      const std::vector<double> middle = Span(pcm, at + margin, at + frames - margin);
      EXPECT_NEAR(Strength(middle, l.hertz, pcm.rate), 0.5, 0.05) << c.what << ", link at " << l.rate;
      EXPECT_NEAR(Rms(middle), 0.5 / std::sqrt(2.0), 0.04) << c.what << ", link at " << l.rate;
      at += frames;
    }
    EXPECT_NEAR(double(pcm.Frames()), double(at), 2.0) << c.what;
  }
}

// Sound above what the first link's rate can carry is left out, not folded
// back into a false tone below it (a 10 kHz tone at 16000 samples a second
// would sound at 6 kHz).
TEST(DecodeChainedSound, ToneAboveTheFirstRatesLimitIsDroppedNotFolded) {
  const Bytes chain = Chain("fold", {{16000, 1, 0.25, 440}, {48000, 1, 0.5, 10000}});
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(DecodeOggVorbis(chain.data(), chain.size(), pcm, error)) << error;
  ASSERT_NEAR(double(pcm.Frames()), 16000 * 0.75, 2.0) << error;
  const std::vector<double> second = Span(pcm, 4000 + 200, 12000 - 200);
  EXPECT_LT(Rms(second), 0.02);
  EXPECT_LT(Strength(second, 6000, 16000), 0.01);
}

// Where each Ogg page of the data starts.
std::vector<size_t> PageStarts(const Bytes& ogg) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    starts.push_back(at);
    size_t length = 27 + ogg[at + 26];
    for (size_t i = 0; i < ogg[at + 26]; ++i) length += ogg[at + 27 + i];
    at += length;
  }
  return starts;
}

TEST(DecodeChainedSound, ChainCutShortInItsSecondLinkPlaysWhatDecodesWithOneWarning) {
  const Bytes chain = Chain("cut", {{44100, 2, 1.0, 440}, {22050, 1, 8.0, 1000}});
  const Bytes cut = Cut(chain, double(PageStarts(chain).back() + 100) / double(chain.size()));
  PcmData pcm;
  std::string warning;
  ASSERT_TRUE(DecodeOggVorbis(cut.data(), cut.size(), pcm, warning)) << warning;
  EXPECT_NE(warning.find("cut short"), std::string::npos) << warning;
  EXPECT_EQ(pcm.rate, 44100);
  EXPECT_EQ(pcm.channels, 2);
  ASSERT_GT(pcm.Frames(), size_t(2 * 44100)) << "less than a second of the second link";
  EXPECT_LT(pcm.Frames(), size_t(9 * 44100));
  EXPECT_NEAR(Strength(Span(pcm, 44100 + 2205, 2 * 44100), 1000, 44100), 0.5, 0.05) << "the second link off pitch";
}

// A link at a rate too far from the first's to convert is not played, nor
// anything after it, and the warning says why.
TEST(DecodeChainedSound, LinkAtAnAbsurdRateEndsThePlayWithTheReason) {
  Bytes chain = Chain("far", {{8000, 1, 0.5, 440}});
  const Bytes far = WithDeclaredRate(Chain("far", {{8000, 1, 0.5, 440}}, 200), 8000 * 65);
  const Bytes after = Chain("far", {{8000, 1, 0.5, 440}}, 300);
  chain.insert(chain.end(), far.begin(), far.end());
  chain.insert(chain.end(), after.begin(), after.end());
  PcmData pcm;
  std::string warning;
  ASSERT_TRUE(DecodeOggVorbis(chain.data(), chain.size(), pcm, warning)) << warning;
  EXPECT_EQ(pcm.Frames(), 4000u);
  EXPECT_NE(warning.find("520000 Hz"), std::string::npos) << warning;
  EXPECT_NE(warning.find("8000 Hz"), std::string::npos) << warning;
}

}  // namespace
