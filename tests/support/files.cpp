// Test support: test-suite files and the ways tests break them.
#include "support/files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>

#include "decode/image.h"

Bytes TestFile(const std::string& name) { return ReadAll(std::string(TESTDATA_DIR) + "/" + name); }

Bytes ReadAll(const std::string& path) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(ReadFileBytes(path, bytes, error)) << error;
  return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

Bytes Cut(Bytes bytes, double fraction) {
  // The new size is truncated toward zero: 10 bytes with fraction 0.55 keep 5.
  bytes.resize(size_t(double(bytes.size()) * fraction));
  return bytes;
}

Bytes WithDeclaredSize(Bytes png, unsigned width, unsigned height) {
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + size_t(i)] = (unsigned char)(v >> (24 - 8 * i));
  };
  // 33 bytes reach the end of the header chunk: 8 of signature, 8 of chunk length and type, 13 of
  // data and 4 of CRC.
  if (png.size() < 33) {
    ADD_FAILURE() << "not a PNG header";
    return png;
  }
  put(16, width);  // the header's width and height, then its CRC
  put(20, height);
  // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12. Width 800 is
  // written big-endian as 00 00 03 20.
  put(29, uint32_t(crc32(0, png.data() + 12, 17)));
  return png;
}
