// The browser build's picture file (see web_picture.h): written by the
// desktop's demo-webdata, read by the browser build's image decoder.
#include "decode/web_picture.h"

#include <cstring>

namespace {

// The layout is these 8 bytes, then width and height as little-endian 32-bit values at offsets 8
// and 12, then width × height × 4 RGBA bytes from offset 16.
constexpr unsigned char kMagic[8] = {'D', 'E', 'M', 'O', 'R', 'G', 'B', 'A'};
constexpr size_t kHeader = 16;

// Writes v least significant byte first, keeping only its low 32 bits; GetU32 reads it back in the
// same order.
void PutU32(std::vector<unsigned char>& out, size_t at, unsigned long v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (unsigned char)((v >> (8 * i)) & 0xFF);
}

unsigned long GetU32(const unsigned char* p) {
  return (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16 | (unsigned long)p[3] << 24;
}

}  // namespace

// Pixels are copied as given. DecodeWebPicture accepts the result only when their count is exactly
// width × height × 4.
std::vector<unsigned char> EncodeWebPicture(const Pixmap& rgba) {
  std::vector<unsigned char> out(kHeader + rgba.pixels.size());
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  PutU32(out, 8, (unsigned long)rgba.width);
  PutU32(out, 12, (unsigned long)rgba.height);
  if (!rgba.pixels.empty()) std::memcpy(out.data() + kHeader, rgba.pixels.data(), rgba.pixels.size());
  return out;
}

bool DecodeWebPicture(const unsigned char* data, size_t size, Pixmap& out, std::string& error) {
  out = Pixmap();
  if (size < kHeader || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    // Input shorter than the header or without the magic is refused; empty input gets its own
    // message.
    error = size == 0 ? "the file is empty" : "not a prepared RGBA picture";
    return false;
  }
  const unsigned long w = GetU32(data + 8), h = GetU32(data + 12);
  // Zero sides and sizes beyond kMaxImageSide or kMaxImageBytes are refused before the byte count
  // is used.
  if (w == 0 || h == 0 || w > (unsigned long)kMaxImageSide || h > (unsigned long)kMaxImageSide ||
      w * h * 4 > kMaxImageBytes) {
    error = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " refused";
    return false;
  }
  const size_t bytes = size_t(w) * size_t(h) * 4;
  // The bytes after the header must match exactly. A 2 × 3 picture needs 24, so 40 in all; fewer
  // is cut short, more is trailing data.
  if (size - kHeader != bytes) {
    error = size - kHeader < bytes ? "the picture is cut short" : "bytes after the end of the picture";
    return false;
  }
  out.width = int(w);
  out.height = int(h);
  out.channels = 4;
  out.pixels.assign(data + kHeader, data + size);
  return true;
}
