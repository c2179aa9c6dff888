// The browser build's picture file: what demo-webdata writes is what the
// browser build reads back, byte for byte, and a broken file is refused with
// a reason instead of being drawn.
#include <gtest/gtest.h>

#include "decode/web_picture.h"

namespace {

Pixmap SmallPicture() {
  Pixmap p;
  p.width = 3;
  p.height = 2;
  p.channels = 4;
  // Transparent texels keep their colour: the mask's neighbour average.
  p.pixels = {1, 2, 3, 0, 250, 251, 252, 255, 9, 8, 7, 128, 0, 0, 0, 0, 255, 0, 0, 1, 17, 34, 51, 255};
  return p;
}

TEST(WebPicture, RoundTripKeepsEveryByte) {
  const Pixmap in = SmallPicture();
  const std::vector<unsigned char> file = EncodeWebPicture(in);
  Pixmap out;
  std::string error;
  ASSERT_TRUE(DecodeWebPicture(file.data(), file.size(), out, error)) << error;
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.channels, 4);
  EXPECT_EQ(out.pixels, in.pixels);
}

TEST(WebPicture, BrokenFilesAreRefused) {
  const std::vector<unsigned char> good = EncodeWebPicture(SmallPicture());
  auto withSize = [&](unsigned char w0, unsigned char w3, unsigned char h0, unsigned char h3) {
    std::vector<unsigned char> f = good;
    f[8] = w0, f[11] = w3, f[12] = h0, f[15] = h3;
    return f;
  };
  std::vector<unsigned char> wrongMagic = good;
  wrongMagic[0] = 'X';
  std::vector<unsigned char> trailing = good;
  trailing.push_back(0);
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut short", std::vector<unsigned char>(good.begin(), good.begin() + 12)},
      {"wrong signature", wrongMagic},
      {"pixels cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
      {"bytes after the end", trailing},
      {"zero width", withSize(0, 0, 2, 0)},
      {"side above the limit", withSize(0, 1, 1, 0)},        // 2^24 wide
      {"size that wraps 32 bits", withSize(0, 0x80, 0, 0x80)},  // 2^31 x 2^31
  };
  for (const auto& c : cases) {
    Pixmap out;
    std::string error;
    EXPECT_FALSE(DecodeWebPicture(c.bytes.data(), c.bytes.size(), out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(out.pixels.empty()) << c.what;
  }
}

}  // namespace
