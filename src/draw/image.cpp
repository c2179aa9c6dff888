// Loading pictures: decode, mask pure black in pictures without alpha, set the
// handle, and upload one power-of-two texture per picture.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "decode/image.h"
#include "draw/loading.h"
#include "layer.h"
#include "platform/clock.h"

namespace {

// Every picture lives as long as the display its texture was made on.
struct Images {
  std::vector<std::unique_ptr<TImage>> loaded;
};

Images images;

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Box-filter the picture down to w x h (only used when the texture had to shrink).
std::vector<unsigned char> Shrink(const std::vector<unsigned char>& rgba, int sw, int sh, int w, int h) {
  std::vector<unsigned char> out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    int y0 = int(long(y) * sh / h), y1 = std::max(y0 + 1, int(long(y + 1) * sh / h));
    for (int x = 0; x < w; ++x) {
      int x0 = int(long(x) * sw / w), x1 = std::max(x0 + 1, int(long(x + 1) * sw / w));
      unsigned long sum[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
          for (int c = 0; c < 4; ++c) sum[c] += rgba[(size_t(yy) * sw + xx) * 4 + c];
      unsigned long n = unsigned(y1 - y0) * unsigned(x1 - x0);
      for (int c = 0; c < 4; ++c) out[(size_t(y) * w + x) * 4 + c] = (unsigned char)(sum[c] / n);
    }
  }
  return out;
}

// The picture occupies the texels from (0, 0); its last column and row are
// repeated once beyond it, so linear filtering at its far edges never reads
// texels that hold nothing.
void Upload(gfx::Device& g, TImage& image, const std::vector<unsigned char>& pixels) {
  int tw = NextPowerOfTwo(image.width), th = NextPowerOfTwo(image.height);
  while (!g.TextureSizeAccepted(tw, th) && (tw > 1 || th > 1)) {
    if (tw > 1) tw /= 2;
    if (th > 1) th /= 2;
  }
  int w = std::min(image.width, tw), h = std::min(image.height, th);
  const std::vector<unsigned char>* source = &pixels;
  std::vector<unsigned char> shrunk;
  if (w != image.width || h != image.height) {
    shrunk = Shrink(pixels, image.width, image.height, w, h);
    source = &shrunk;
  }
  std::vector<unsigned char> texels(size_t(tw) * th * 4, 0);
  for (int y = 0; y < h; ++y) {
    std::copy_n(source->data() + size_t(y) * w * 4, size_t(w) * 4, texels.data() + size_t(y) * tw * 4);
    if (w < tw) std::copy_n(texels.data() + (size_t(y) * tw + w - 1) * 4, 4, texels.data() + (size_t(y) * tw + w) * 4);
  }
  if (h < th) {
    size_t rowBytes = size_t(std::min(w + 1, tw)) * 4;
    std::copy_n(texels.data() + size_t(h - 1) * tw * 4, rowBytes, texels.data() + size_t(h) * tw * 4);
  }

  const unsigned name = g.CreateTexture();
  if (!name) return;
  draw::BindTexture(name);
  const gfx::Filter filter = (image.flags & kImageFiltered) ? gfx::Filter::Linear : gfx::Filter::Nearest;
  g.SetTextureWrap(gfx::Wrap::ClampToEdge);
  g.SetTextureFilter(filter, filter);
  g.TextureImage(tw, th, texels.data());
  image.texture = name;
  image.texture_width = tw;
  image.texture_height = th;
  image.u = float(w) / float(tw);
  image.v = float(h) / float(th);
}

}  // namespace

namespace draw {

void ReleaseImages() { images.loaded.clear(); }

}  // namespace draw

void AutoMidHandle(bool on) { draw::layer.autoMidHandle = on; }

LoadTimings& LoadTimes() { return draw::layer.times; }

int LoadedPictures() { return int(images.loaded.size()); }

// Loads are timed on the system's own clock, whatever clock the scenes read.
TImage* LoadImage(const std::string& path, int flags) {
  const double started = platform::SystemSeconds();
  gfx::Device* device = draw::Device();
  Pixmap decoded;
  std::string error;
  if (!device) error = "no display is open to hold it";
  if (!device || !DecodeImageFile(path, decoded, error)) {
    std::fprintf(stderr, "warning: cannot load picture %s: %s\n", path.c_str(), error.c_str());
    LoadTimes().imageDecode += platform::SystemSeconds() - started;
    return nullptr;
  }
  images.loaded.push_back(std::make_unique<TImage>());
  TImage* image = images.loaded.back().get();
  image->flags = flags == -1 ? kImageAutoFlags : flags;
  image->width = decoded.width;
  image->height = decoded.height;
  // The RGBA copy lives only until its texture is made: nothing reads it after.
  std::vector<unsigned char> rgba;
  MaskedRgba(decoded, image->flags & kImageMasked, rgba);
  decoded = Pixmap();
  if (draw::layer.autoMidHandle) {
    image->handle_x = float(image->width) * 0.5f;
    image->handle_y = float(image->height) * 0.5f;
  }
  const double decodedAt = platform::SystemSeconds();
  Upload(*device, *image, rgba);
  LoadTimes().imageDecode += decodedAt - started;
  LoadTimes().textureUpload += platform::SystemSeconds() - decodedAt;
  return image;
}
