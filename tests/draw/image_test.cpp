// Loading pictures: masking of pure black, alpha kept, handles, the padded
// power-of-two texture, and one texture for the same bytes loaded again.
#include <GL/gl.h>

#include <utility>
#include <vector>

#include "draw/layer.h"
#include "draw/loading.h"
#include "support/headless.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ImageTest adds nothing to DisplayTest beyond naming the suite.
class ImageTest : public DisplayTest {};

// The readback covers the whole padded texture, texture_width x texture_height RGBA texels, not
// just the picture. Memory().texture is bound again afterwards, so drawing that follows does not
// use this picture's texture.
Bytes TexturePixels(const TImage& image) {
  Bytes texels(size_t(image.texture_width) * image.texture_height * 4);
  glBindTexture(GL_TEXTURE_2D, image.texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, Memory().texture);
  return texels;
}

TEST_F(ImageTest, PureBlackBecomesTransparentWithItsNeighboursAverage) {
  // 3 x 3 RGB without alpha; the expected RGBA of every pixel after masking.
  const Bytes rgb = {10, 20, 30, 0, 0, 0,  1,  1,  1,  0, 0, 0, 0, 0, 0,
                     40, 50, 60, 100, 0, 0, 0, 0, 0, 0, 0, 0};
  // Each exactly black pixel becomes transparent and takes the truncated average of its non-black
  // neighbours among the eight around it. For example, the centre pixel's non-black neighbours are
  // (10,20,30), (1,1,1), (40,50,60) and (100,0,0), giving 151/4, 71/4 and 91/4, or (37,17,22). The
  // pixel (1,1,1) stays opaque because only pure black is masked.
  const int expected[9][4] = {{10, 20, 30, 255}, {17, 23, 30, 0}, {1, 1, 1, 255},
                              {55, 10, 15, 0},   {37, 17, 22, 0}, {40, 50, 60, 255},
                              {100, 0, 0, 255},  {70, 25, 30, 0}, {40, 50, 60, 0}};
  std::string path = TempPath("mask.png");
  WritePng(path, 3, 3, 3, rgb);
  // With flags -1 the black pixels are masked, as the expected alphas show.
  TImage* image = LoadImage(path, -1);
  ASSERT_NE(image, nullptr);
  const std::vector<unsigned char> pixels = ImagePixels(image);
  ASSERT_EQ(pixels.size(), 36u);
  for (int i = 0; i < 9; ++i)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(pixels[size_t(i) * 4 + c], expected[i][c]) << "pixel " << i;
}

TEST_F(ImageTest, WithoutTheMaskFlagBlackStaysOpaque) {
  std::string path = TempPath("black.png");
  WritePng(path, 2, 1, 3, Bytes(6, 0));
  TImage* image = LoadImage(path, kImageFiltered);
  ASSERT_NE(image, nullptr);
  // Index 3 is the first pixel's alpha, and kImageFiltered without the mask flag leaves it at 255.
  EXPECT_EQ(ImagePixels(image)[3], 255);
}

TEST_F(ImageTest, JpegBlackIsTransparentAndNearBlackOpaque) {
  // Left 16 columns (0, 0, 0), right 16 columns (1, 1, 1): whole blocks, so
  // the compression keeps both exactly.
  Bytes rgb(32 * 16 * 3, 0);
  // The right 16 columns are set to (1,1,1). Halves of 16 columns keep every 16-pixel compression
  // unit a single flat colour, so the JPEG round trip leaves 0 and 1 exact.
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x)
      for (int c = 0; c < 3; ++c) rgb[(size_t(y) * 32 + x) * 3 + c] = 1;
  std::string path = TempPath("halves.jpg");
  WriteJpeg(path, 32, 16, rgb);
  TImage* image = LoadImage(path, -1);
  ASSERT_NE(image, nullptr);
  SetBlend(3);
  SetClsColor(200, 0, 0);
  Cls();
  // At scale 4 the 32 x 16 picture covers 128 x 64 on screen. So x = 20 falls in the black half
  // and x = 100 in the near-black half, and the red clear colour shows only where the picture is
  // transparent.
  SetScale(4, 4);
  DrawImage(image, 0, 0, 0);
  EXPECT_EQ(PixelAt(20, 30), (Rgb{200, 0, 0})) << "black should be transparent";
  EXPECT_EQ(PixelAt(100, 30), (Rgb{1, 1, 1})) << "near black should be drawn";
}

TEST_F(ImageTest, PictureWithAlphaKeepsItsOwnAlphaBlackIncluded) {
  const Bytes rgba = {0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 128, 9, 9, 9, 255};
  std::string path = TempPath("alpha.png");
  WritePng(path, 2, 2, 4, rgba);
  TImage* image = LoadImage(path, -1);
  ASSERT_NE(image, nullptr);
  // Pixels come back exactly as written. The fully transparent (0,0,0,0) pixel is not given a
  // neighbour average, so masking and averaging apply only to pictures without alpha.
  EXPECT_EQ(ImagePixels(image), rgba);
  SetBlend(3);
  SetClsColor(0, 0, 200);
  Cls();
  SetScale(10, 10);
  DrawImage(image, 0, 0, 0);
  // At scale 10 the screen point (2,2) lies inside the first pixel, which is opaque black.
  EXPECT_EQ(PixelAt(2, 2), (Rgb{0, 0, 0})) << "opaque black is drawn";
}

TEST_F(ImageTest, GreyPicturesExpandToRgbAndGreyAlphaKeepsAlpha) {
  std::string grey = TempPath("grey.png"), greyAlpha = TempPath("greyalpha.png");
  WritePng(grey, 2, 1, 1, {0, 77});
  WritePng(greyAlpha, 1, 1, 2, {0, 50});
  TImage* g = LoadImage(grey, -1);
  TImage* ga = LoadImage(greyAlpha, -1);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(ga, nullptr);
  // The grey 0 pixel is masked and takes its only neighbour's colour, 77. In the grey-plus-alpha
  // picture, the black keeps its own alpha of 50.
  EXPECT_EQ(ImagePixels(g), (Bytes{77, 77, 77, 0, 77, 77, 77, 255}));
  EXPECT_EQ(ImagePixels(ga), (Bytes{0, 0, 0, 50}));
}

TEST_F(ImageTest, TextureIsPowerOfTwoWithTheLastRowAndColumnRepeated) {
  Bytes rgba;
  for (int i = 0; i < 9; ++i) rgba.insert(rgba.end(), {(unsigned char)(10 * i + 5), 1, 2, 255});
  std::string path = TempPath("pad.png");
  WritePng(path, 3, 3, 4, rgba);
  TImage* image = LoadImage(path, -1);
  ASSERT_NE(image, nullptr);
  // Each side of 3 rounds up to 4, so u and v, the picture's share of the texture, are 3/4.
  ASSERT_EQ(image->texture_width, 4);
  ASSERT_EQ(image->texture_height, 4);
  EXPECT_EQ(image->u, 0.75f);
  EXPECT_EQ(image->v, 0.75f);
  Bytes t = TexturePixels(*image);
  auto red = [&](int x, int y) { return int(t[(size_t(y) * 4 + x) * 4]); };
  for (int y = 0; y < 3; ++y) EXPECT_EQ(red(3, y), red(2, y)) << "row " << y;
  for (int x = 0; x < 3; ++x) EXPECT_EQ(red(x, 3), red(x, 2)) << "column " << x;
  // Red is 10 * i + 5, so the ninth pixel (i = 8) gives 85, which is also what the padding corner
  // at (3,3) must hold.
  EXPECT_EQ(red(3, 3), 85);  // the picture's bottom-right pixel
}

TEST_F(ImageTest, TextureSizesFollowThePictureSize) {
  const struct {
    int w, h, tw, th;
  } cases[] = {{800, 1, 1024, 1}, {1, 1, 1, 1}, {33, 20, 64, 32}, {256, 257, 256, 512}};
  for (const auto& c : cases) {
    std::string path = TempPath("size" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    WritePng(path, c.w, c.h, 4, Bytes(size_t(c.w) * c.h * 4, 255));
    TImage* image = LoadImage(path, -1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture_width, c.tw) << c.w << " x " << c.h;
    EXPECT_EQ(image->texture_height, c.th) << c.w << " x " << c.h;
    EXPECT_EQ(image->u, float(c.w) / float(c.tw));
  }
}

TEST_F(ImageTest, TheSameBytesWithTheSameFlagsShareOneTexture) {
  const Bytes red = {200, 0, 0, 255, 200, 0, 0, 255}, blue = {0, 0, 200, 255, 0, 0, 200, 255};
  const std::string first = TempPath("share.png"), copy = TempPath("share-copy.png");
  WritePng(first, 2, 1, 4, red);
  WritePng(copy, 2, 1, 4, red);
  // Only the original is loaded with the automatic mid handle, so it gets handle_x 1.0 (half of 2
  // pixels). The later loads, made with it off, must show 0 even when they share its texture.
  AutoMidHandle(true);
  TImage* original = LoadImage(first, -1);
  ASSERT_NE(original, nullptr);
  AutoMidHandle(false);
  const struct {
    const char* what;
    std::string path;
    int flags;
    bool shared;
  } cases[] = {
      {"the same file again", first, -1, true},
      {"the automatic flags spelt out", first, kImageAutoFlags, true},
      {"another file with the same bytes", copy, -1, true},
      {"the same file unfiltered", first, kImageMasked, false},
  };
  for (const auto& c : cases) {
    TImage* again = LoadImage(c.path, c.flags);
    ASSERT_NE(again, nullptr) << c.what;
    EXPECT_NE(again, original) << c.what << ": each load is a picture of its own";
    // Sharing follows the bytes and the flags, not the path. A copy under another name shares,
    // while kImageMasked alone is a different set of flags and gets a texture of its own.
    EXPECT_EQ(again->texture == original->texture, c.shared) << c.what;
    EXPECT_EQ(again->handle_x, 0.0f) << c.what << ": its handle is set at its own load";
    EXPECT_EQ(ImagePixels(again), red) << c.what;
  }
  EXPECT_EQ(original->handle_x, 1.0f);

  // The same path with new bytes must not hit the shared texture. The original must still read red
  // afterwards, so the old texture is not overwritten either.
  WritePng(first, 2, 1, 4, blue);
  TImage* rewritten = LoadImage(first, -1);
  ASSERT_NE(rewritten, nullptr);
  EXPECT_NE(rewritten->texture, original->texture) << "the file's new bytes make a texture of their own";
  EXPECT_EQ(ImagePixels(rewritten), blue);
  EXPECT_EQ(ImagePixels(original), red);
}

TEST_F(ImageTest, MissingPictureWarnsOnceNamingTheFile) {
  testing::internal::CaptureStderr();
  TImage* image = LoadImage("no/such/picture.png", -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(image, nullptr);
  EXPECT_NE(err.find("no/such/picture.png"), std::string::npos) << err;
  // The warning must be exactly one line of stderr, and it must name the path.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Pictures named beforehand are decoded on a second thread; the loads give
// what loads of unnamed pictures give, in any order, with the same warnings,
// and a picture named but never loaded holds nothing up.
TEST_F(ImageTest, PicturesNamedBeforehandLoadAsTheyWouldUnnamed) {
  const Bytes red = {200, 0, 0, 255, 200, 0, 0, 255}, rgb = {0, 0, 0, 40, 50, 60};
  const std::string a = TempPath("ahead-a.png"), b = TempPath("ahead-b.png"), unused = TempPath("ahead-unused.png");
  const std::string missing = TempPath("ahead-missing.png");
  WritePng(a, 2, 1, 4, red);
  WritePng(b, 2, 1, 3, rgb);
  WritePng(unused, 2, 1, 4, red);
  struct Loaded {
    TImage* image;
    Bytes pixels;
    std::string warning;
  };
  // Stderr is captured around each load, so the warnings printed at load time can be compared one
  // for one.
  const auto load = [](const std::string& path) {
    testing::internal::CaptureStderr();
    TImage* image = LoadImage(path, -1);
    const std::string warning = testing::internal::GetCapturedStderr();
    return Loaded{image, image ? ImagePixels(image) : Bytes(), warning};
  };
  // The unnamed loads, made first, give the reference. This order also covers a missing file and a
  // repeated load.
  const std::vector<std::string> order = {b, missing, a, a};
  std::vector<Loaded> unnamed;
  for (const std::string& path : order) unnamed.push_back(load(path));

  // The named list differs from the load order, names a twice and includes a picture that is never
  // loaded.
  PrefetchPictures({a, missing, b, a, unused}, -1);
  std::vector<Loaded> named;
  for (const std::string& path : order) named.push_back(load(path));
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(named[i].image != nullptr, unnamed[i].image != nullptr) << order[i];
    EXPECT_EQ(named[i].pixels, unnamed[i].pixels) << order[i];
    EXPECT_EQ(named[i].warning, unnamed[i].warning) << order[i];
  }
  EXPECT_NE(named[1].warning.find("ahead-missing.png"), std::string::npos) << named[1].warning;
  ASSERT_TRUE(named[2].image && named[3].image);
  EXPECT_EQ(named[3].image->texture, named[2].image->texture) << "a file loaded again shares its texture";
  // The call must return whether or not the unused picture was ever decoded.
  DropPrefetchedPictures();  // returns, with the unused picture decoded or not
  // Named again and dropped before any load: nothing waits, and a load after
  // it reads the file as always.
  PrefetchPictures({a, b}, -1);
  DropPrefetchedPictures();
  EXPECT_EQ(load(a).pixels, red);
}

}  // namespace
