// The mask of pictures without alpha of their own: pure black becomes
// transparent.
#include "decode/image.h"

void MaskedRgba(const Pixmap& in, bool masked, std::vector<unsigned char>& out) {
  const int w = in.width, h = in.height;
  out.assign(size_t(w) * h * 4, 0);
  // Four-channel pixels are copied as they are. Any other count is read as three bytes per pixel.
  if (in.channels == 4) {
    out = in.pixels;
    return;
  }
  const unsigned char* src = in.pixels.data();
  auto isBlack = [&](int x, int y) {
    const unsigned char* p = src + (size_t(y) * w + x) * 3;
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = src + (size_t(y) * w + x) * 3;
      unsigned char* q = out.data() + (size_t(y) * w + x) * 4;
      // A pixel stays opaque (alpha 255) when masking is off or it is not pure black.
      if (!masked || !isBlack(x, y)) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
        continue;
      }
      // A masked black pixel gets alpha 0 and, as its colour, the average of its non-black
      // neighbours among up to eight. For example, neighbours (200,0,0) and (100,0,0) give
      // (150,0,0); with none it stays 0,0,0.
      int sum[3] = {0, 0, 0}, count = 0;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || (nx == x && ny == y) || isBlack(nx, ny)) continue;
          const unsigned char* n = src + (size_t(ny) * w + nx) * 3;
          sum[0] += n[0], sum[1] += n[1], sum[2] += n[2];
          ++count;
        }
      }
      for (int c = 0; c < 3; ++c) q[c] = (unsigned char)(count ? sum[c] / count : 0);
      q[3] = 0;
    }
  }
}

