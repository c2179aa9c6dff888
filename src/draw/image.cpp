// Loading pictures: decode, mask pure black in pictures without alpha, set the
// handle, and upload one power-of-two texture per file and flags. Start-up
// names its pictures beforehand, and a second thread reads and decodes them
// ahead of their loads, so that both cores decode.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "decode/image.h"
#include "draw/loading.h"
#include "layer.h"
#include "platform/clock.h"

namespace {

// A file's bytes, told apart from other files' by their count and a hash.
struct FileKey {
  size_t bytes = 0;
  std::uint64_t hash = 0;
  bool operator==(const FileKey& o) const { return bytes == o.bytes && hash == o.hash; }
};

FileKey KeyOf(const std::vector<unsigned char>& file) {
  // FNV-1a over 8-byte words, then the bytes left over.
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  size_t i = 0;
  for (; i + 8 <= file.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, file.data() + i, 8);
    hash = (hash ^ word) * kPrime;
  }
  for (; i < file.size(); ++i) hash = (hash ^ file[i]) * kPrime;
  return {file.size(), hash};
}

// The picture first loaded from some file's bytes with some flags.
struct Source {
  FileKey file;
  int flags;
  const TImage* image;
};

// Every picture lives as long as the display its texture was made on.
// Pictures loaded from the same bytes with the same flags share the first
// one's texture: nothing writes into a picture's texture or changes its
// parameters after its upload, and the textures all go with the display.
struct Images {
  std::vector<std::unique_ptr<TImage>> loaded;
  std::vector<Source> sources;
};

Images images;

const TImage* LoadedFrom(const FileKey& file, int flags) {
  for (const Source& source : images.sources)
    if (source.file == file && source.flags == flags) return source.image;
  return nullptr;
}

// A picture read from its file, decoded and masked, ready for its texture.
struct Prepared {
  bool ok = false;
  std::string error;
  FileKey key;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// The work between a picture's file and its texture that needs no display.
void PrepareFrom(const std::vector<unsigned char>& file, int flags, Prepared& out) {
  Pixmap decoded;
  if (!DecodeImage(file.data(), file.size(), decoded, out.error)) return;
  out.key = KeyOf(file);
  out.width = decoded.width;
  out.height = decoded.height;
  // A picture with alpha of its own is its RGBA already and moves into it;
  // one without is masked into a copy.
  if (decoded.channels == 4) {
    out.rgba = std::move(decoded.pixels);
  } else {
    MaskedRgba(decoded, flags & kImageMasked, out.rgba);
  }
  out.ok = true;
}

void Prepare(const std::string& path, int flags, Prepared& out) {
  std::vector<unsigned char> file;
  if (ReadFileBytes(path, file, out.error)) PrepareFrom(file, flags, out);
}

// Pictures named before their loads, prepared in order by a second thread and
// by the loads themselves: a load takes its picture when it is ready, waits
// when the thread is at it, and prepares it itself when the thread has not
// come to it yet. The thread stops ahead once 24 MB of decoded pictures wait
// untaken (the display opens meanwhile, and a picture's upload is quicker
// than its decode), so the copies waiting stay a small part of the peak.
// It reads no hooks: only files.
struct PictureAhead {
  enum State { Waiting, Working, Ready, Taken };
  struct Item {
    std::string path;
    int flags;
    State state = Waiting;
    Prepared prepared;
  };
  static constexpr size_t kMostReadyBytes = size_t(24) << 20;

  std::vector<Item> items;  // fixed while the thread runs
  std::mutex mutex;
  std::condition_variable changed;
  std::thread worker;
  bool stop = false;

  // The next item the thread may prepare, or null when it must wait (enough
  // decoded and not taken yet) or is done (none waiting, or stopped).
  Item* Next(bool& done) {
    size_t ready = 0;
    for (const Item& item : items)
      if (item.state == Ready) ready += item.prepared.rgba.size();
    done = stop;
    if (stop) return nullptr;
    for (Item& item : items) {
      if (item.state != Waiting) continue;
      done = false;
      return ready < kMostReadyBytes ? &item : nullptr;
    }
    done = true;
    return nullptr;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      bool done = false;
      Item* item = Next(done);
      if (done) return;
      if (!item) {
        changed.wait(lock);
        continue;
      }
      item->state = Working;
      lock.unlock();
      Prepare(item->path, item->flags, item->prepared);
      lock.lock();
      item->state = Ready;
      changed.notify_all();
    }
  }

  // The prepared picture of the first untaken item for this path and flags;
  // false when none was named.
  bool Take(const std::string& path, int flags, Prepared& out) {
    std::unique_lock<std::mutex> lock(mutex);
    auto item = std::find_if(items.begin(), items.end(), [&](const Item& i) {
      return i.state != Taken && i.path == path && i.flags == flags;
    });
    if (item == items.end()) return false;
    if (item->state == Waiting) {
      item->state = Working;
      lock.unlock();
      Prepare(item->path, item->flags, item->prepared);
      lock.lock();
    } else {
      changed.wait(lock, [&] { return item->state == Ready; });
    }
    out = std::move(item->prepared);
    item->prepared = Prepared();
    item->state = Taken;
    changed.notify_all();
    return true;
  }

  // Stop the thread and forget every item.
  void Drop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
    items.clear();
    stop = false;
  }
};

PictureAhead ahead;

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
// texels that hold nothing. The texels beyond those are never sampled and get
// no pixels: the picture, its edge column and its edge row are uploaded into
// the empty texture on their own, with no padded copy of the picture made.
void Upload(gfx::Device& g, TImage& image, const std::vector<unsigned char>& pixels) {
  int tw = NextPowerOfTwo(image.width), th = NextPowerOfTwo(image.height);
  while (!g.TextureSizeAccepted(tw, th) && (tw > 1 || th > 1)) {
    if (tw > 1) tw /= 2;
    if (th > 1) th /= 2;
  }
  int w = std::min(image.width, tw), h = std::min(image.height, th);
  std::vector<unsigned char> shrunk;
  if (w != image.width || h != image.height) shrunk = Shrink(pixels, image.width, image.height, w, h);
  const unsigned char* source = shrunk.empty() ? pixels.data() : shrunk.data();

  const unsigned name = g.CreateTexture();
  if (!name) return;
  draw::BindTexture(name);
  const gfx::Filter filter = (image.flags & kImageFiltered) ? gfx::Filter::Linear : gfx::Filter::Nearest;
  g.SetTextureWrap(gfx::Wrap::ClampToEdge);
  g.SetTextureFilter(filter, filter);
  g.TextureImage(tw, th, nullptr);
  g.TextureSubImage(0, 0, w, h, source);
  if (w < tw) {
    std::vector<unsigned char> column(size_t(h) * 4);
    for (int y = 0; y < h; ++y) std::copy_n(source + (size_t(y) * w + w - 1) * 4, 4, column.data() + size_t(y) * 4);
    g.TextureSubImage(w, 0, 1, h, column.data());
  }
  if (h < th) {
    // The last row, and under the edge column its last pixel again.
    const int rowWidth = std::min(w + 1, tw);
    std::vector<unsigned char> row(size_t(rowWidth) * 4);
    std::copy_n(source + size_t(h - 1) * w * 4, size_t(w) * 4, row.data());
    if (rowWidth > w) std::copy_n(source + (size_t(h) * w - 1) * 4, 4, row.data() + size_t(w) * 4);
    g.TextureSubImage(0, h, rowWidth, 1, row.data());
  }
  image.texture = name;
  image.texture_width = tw;
  image.texture_height = th;
  image.u = float(w) / float(tw);
  image.v = float(h) / float(th);
}

}  // namespace

namespace draw {

void ReleaseImages() {
  images.sources.clear();
  images.loaded.clear();
}

}  // namespace draw

void AutoMidHandle(bool on) { draw::layer.autoMidHandle = on; }

LoadTimings& LoadTimes() { return draw::layer.times; }

int LoadedPictures() { return int(images.loaded.size()); }

void PrefetchPictures(const std::vector<std::string>& paths, int flags) {
  ahead.Drop();
#if defined(__SANITIZE_ADDRESS__)
  // With AddressSanitizer, the leak check's stop-the-world has been seen to
  // crash at the exit of a capture run that named its pictures (the same
  // fault as with the driver's shader-cache thread): there the loads decode
  // their pictures as unnamed ones.
  (void)paths;
  (void)flags;
  return;
#endif
  flags = flags == -1 ? kImageAutoFlags : flags;
  for (const std::string& path : paths) {
    const bool named = std::any_of(ahead.items.begin(), ahead.items.end(),
                                   [&](const PictureAhead::Item& item) { return item.path == path; });
    // A file loaded again is a shared texture, not a second decode.
    if (!named) ahead.items.push_back({path, flags, PictureAhead::Waiting, Prepared()});
  }
#if !defined(__EMSCRIPTEN__)  // the browser build runs on one thread
  ahead.worker = std::thread([] { ahead.Run(); });
#endif
}

void DropPrefetchedPictures() { ahead.Drop(); }

// Loads are timed on the system's own clock, whatever clock the scenes read.
TImage* LoadImage(const std::string& path, int flags) {
  const double started = platform::SystemSeconds();
  gfx::Device* device = draw::Device();
  Prepared prepared;
  auto fail = [&] {
    std::fprintf(stderr, "warning: cannot load picture %s: %s\n", path.c_str(), prepared.error.c_str());
    LoadTimes().imageDecode += platform::SystemSeconds() - started;
    return nullptr;
  };
  if (!device) {
    prepared.error = "no display is open to hold it";
    return fail();
  }
  flags = flags == -1 ? kImageAutoFlags : flags;
  const TImage* same = nullptr;
  if (ahead.Take(path, flags, prepared)) {
    if (prepared.ok) same = LoadedFrom(prepared.key, flags);
  } else {
    // Not named beforehand: read it, and decode it unless the same bytes
    // were loaded with the same flags before.
    std::vector<unsigned char> file;
    if (!ReadFileBytes(path, file, prepared.error)) return fail();
    same = LoadedFrom(KeyOf(file), flags);
    if (!same) PrepareFrom(file, flags, prepared);
  }
  if (!same && !prepared.ok) return fail();
  images.loaded.push_back(std::make_unique<TImage>());
  TImage* image = images.loaded.back().get();
  if (same) {
    *image = *same;
    image->handle_x = image->handle_y = 0.0f;
  } else {
    image->flags = flags;
    image->width = prepared.width;
    image->height = prepared.height;
  }
  if (draw::layer.autoMidHandle) {
    image->handle_x = float(image->width) * 0.5f;
    image->handle_y = float(image->height) * 0.5f;
  }
  if (same) {
    LoadTimes().imageDecode += platform::SystemSeconds() - started;
    return image;
  }
  // The RGBA copy lives only until its texture is made: nothing reads it after.
  const double decodedAt = platform::SystemSeconds();
  Upload(*device, *image, prepared.rgba);
  if (image->texture) images.sources.push_back({prepared.key, flags, image});
  LoadTimes().imageDecode += decodedAt - started;
  LoadTimes().textureUpload += platform::SystemSeconds() - decodedAt;
  return image;
}
