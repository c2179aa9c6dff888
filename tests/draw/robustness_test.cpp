// Whatever is in data/: every bad picture or music file gives one warning on
// stderr that names it and nothing to draw or play; every good one, whatever
// its kind, loads without a word.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "support/files.h"
#include "support/headless.h"
#include "support/ogg.h"

namespace {

int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

struct FileCase {
  const char* name;  // the file's name in data/ (its ending need not match its content)
  Bytes content;     // written unless the case is of a missing file
  bool loads;
  bool missing = false;
};

class RobustnessTest : public DisplayTest {};

TEST_F(RobustnessTest, PicturesLoadOrWarnOnceNamingTheFile) {
  Bytes noise(3000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = (unsigned char)((i * 2654435761u) >> 13);
  const Bytes png = TestFile("png/basn6a08.png"), jpeg = TestFile("jpeg/testorig.jpg");
  const FileCase cases[] = {
      {"missing.png", {}, false, true},
      {"empty.png", {}, false},
      {"cut-early.png", Cut(png, 0.1), false},
      {"cut-halfway.png", Cut(png, 0.5), false},
      {"cut-late.png", Cut(png, 0.95), false},
      {"cut-halfway.jpg", Cut(jpeg, 0.5), false},
      {"noise.png", noise, false},
      {"bad-crc.png", TestFile("png-bad/badcrc.png"), false},
      {"huge.png", WithDeclaredSize(TestFile("png/basn6a08.png"), 30000, 30000), false},
      {"twelve-bit.jpg", TestFile("jpeg-bad/monkey12.jpg"), false},
      {"lossless.jpg", TestFile("jpeg-bad/testimgl.jpg"), false},
      {"a-jpeg.png", jpeg, true},
      {"a-png.jpg", png, true},
      {"sixteen-bit.png", TestFile("png/basn6a16.png"), true},
      {"grey.png", TestFile("png/basn0g08.png"), true},
      {"grey-alpha.png", TestFile("png/basn4a08.png"), true},
      {"palette.png", TestFile("png/basn3p08.png"), true},
      {"palette-trns.png", TestFile("png/ftbbn3p08.png"), true},
      {"interlaced.png", TestFile("png/ibasn2c08.png"), true},
      {"progressive.jpg", TestFile("jpeg/testprog.jpg"), true},
      {"grey.jpg", TestFile("jpeg/testimggray.jpg"), true},
  };
  for (const FileCase& c : cases) {
    const std::string path = TempPath(c.name);
    if (!c.missing) WriteBytes(path, c.content);
    testing::internal::CaptureStderr();
    TImage* image = LoadImage(path, -1);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_NE(image, nullptr) << c.name << ": " << err;
      EXPECT_EQ(err, "") << c.name;
    } else {
      EXPECT_EQ(image, nullptr) << c.name;
      EXPECT_EQ(Lines(err), 1) << c.name << ": " << err;
      EXPECT_NE(err.find(path), std::string::npos) << c.name << ": " << err;
    }
    DrawImage(image, 400, 300, 0);  // harmless either way
  }
}

// CMYK and YCCK JPEGs are converted to RGB. Adobe's CMYK files store their
// inks inverted, as libjpeg writes them with its Adobe marker.
TEST_F(RobustnessTest, CmykJpegIsConvertedToRgb) {
  const std::string path = TempPath("cmyk.jpg");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // No cyan, full magenta and yellow, no black, stored inverted: red.
  std::vector<JSAMPLE> row(16 * 4);
  for (int x = 0; x < 16; ++x) row[size_t(x) * 4] = 255, row[size_t(x) * 4 + 3] = 255;
  while (cinfo.next_scanline < 16) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);

  TImage* image = LoadImage(path, -1);
  ASSERT_NE(image, nullptr);
  const std::vector<unsigned char> pixels = ImagePixels(image);
  EXPECT_NEAR(pixels[0], 255, 3);
  EXPECT_NEAR(pixels[1], 0, 3);
  EXPECT_NEAR(pixels[2], 0, 3);
  EXPECT_EQ(pixels[3], 255);
}

// A tone with a little noise on it, so the encoder spends bytes on every second.
float Tone(long i, int c, int rate) {
  const unsigned hash = unsigned(i * 2654435761u + unsigned(c) * 40503u) >> 16;
  return 0.3f * std::sin(6.2831853f * float(330 + 110 * c) * float(i) / float(rate)) +
         0.1f * (float(hash & 0xFFFF) / 32768.0f - 1.0f);
}

TEST_F(RobustnessTest, MusicLoadsOrWarnsOnceNamingTheFile) {
  struct Made {
    const char* name;
    int rate, channels;
  };
  const Made made[] = {{"stereo.ogg", 44100, 2}, {"six.ogg", 48000, 6}, {"low.ogg", 8000, 1},
                       {"half.ogg", 22050, 2}, {"high.ogg", 48000, 2}};
  for (const Made& m : made)
    WriteOgg(TempPath(m.name), m.rate, m.channels, 2 * m.rate, [&](long i, int c) { return Tone(i, c, m.rate); });
  Bytes stereo;
  {
    std::FILE* f = std::fopen(TempPath("stereo.ogg").c_str(), "rb");
    int c;
    while ((c = std::fgetc(f)) != EOF) stereo.push_back((unsigned char)c);
    std::fclose(f);
  }
  // A chain: the stereo file, then a mono link at half its rate.
  WriteOgg(TempPath("link.ogg"), 22050, 1, 22050, [](long i, int c) { return Tone(i, c, 22050); }, 99);
  Bytes chain = stereo, link = ReadAll(TempPath("link.ogg"));
  chain.insert(chain.end(), link.begin(), link.end());
  WriteBytes(TempPath("chain.ogg"), chain);
  WriteBytes(TempPath("cut.ogg"), Cut(stereo, 0.7));
  WriteBytes(TempPath("headers-cut.ogg"), Cut(stereo, 0.01));
  WriteBytes(TempPath("empty.ogg"), {});
  WriteBytes(TempPath("picture.ogg"), TestFile("png/basn6a08.png"));

  const struct {
    const char* name;
    bool loads;
    int warnings;
    int rate, channels;
  } cases[] = {{"missing.ogg", false, 1, 0, 0},     {"empty.ogg", false, 1, 0, 0},
               {"picture.ogg", false, 1, 0, 0},     {"headers-cut.ogg", false, 1, 0, 0},
               {"cut.ogg", true, 1, 44100, 2},      {"stereo.ogg", true, 0, 44100, 2},
               {"six.ogg", true, 0, 48000, 2},      {"low.ogg", true, 0, 8000, 1},
               {"half.ogg", true, 0, 22050, 2},     {"high.ogg", true, 0, 48000, 2},
               {"chain.ogg", true, 0, 44100, 2}};
  for (const auto& c : cases) {
    const std::string path = TempPath(c.name);
    testing::internal::CaptureStderr();
    TSound* sound = LoadSound(path, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound != nullptr, c.loads) << c.name << ": " << err;
    EXPECT_EQ(Lines(err), c.warnings) << c.name << ": " << err;
    if (c.warnings) {
      EXPECT_NE(err.find(path), std::string::npos) << c.name << ": " << err;
    }
    if (sound) {
      EXPECT_EQ(sound->rate, c.rate) << c.name;
      EXPECT_EQ(sound->channels, c.channels) << c.name;
    }
    EXPECT_EQ(Play(sound) != nullptr, c.loads) << c.name;  // playing nothing is harmless
  }
}

}  // namespace
