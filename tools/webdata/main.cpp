// demo-webdata: the pictures of data/ as the browser build loads them. Each
// picture is decoded and masked here by the desktop's own loaders, then
// written as RGBA (the bytes its texture is made from) in a gzip stream, so
// the browser's page only inflates it and the browser build draws exactly the
// desktop's texels, with no PNG or JPEG decoder of its own.
//
//   demo-webdata DATA_DIR OUT_DIR MUSIC
// writes OUT_DIR/<picture>.rgba.gz for each picture, copies the music file
// DATA_DIR/MUSIC as it is (the browser decodes Ogg Vorbis itself), and lists
// every file it wrote, one a line, in OUT_DIR/files.txt for the page to fetch.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "decode/image.h"
#include "decode/web_picture.h"
#include "main/pictures.h"

namespace {

bool WriteGzip(const std::string& path, const std::vector<unsigned char>& bytes) {
  gzFile out = gzopen(path.c_str(), "wb9");
  if (!out) return false;
  bool ok = gzwrite(out, bytes.data(), unsigned(bytes.size())) == int(bytes.size());
  return gzclose(out) == Z_OK && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: demo-webdata DATA_DIR OUT_DIR MUSIC\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[2], music = argv[3];
  std::vector<std::string> written;
  int failed = 0;
  for (int i = 0; i < kPictureCount; ++i) {
    const std::string name = PictureFile(Picture(i));
    Pixmap decoded;
    std::string error;
    if (!DecodeImageFile(in + "/" + name, decoded, error)) {
      std::fprintf(stderr, "demo-webdata: %s/%s: %s\n", in.c_str(), name.c_str(), error.c_str());
      ++failed;
      continue;
    }
    // Start-up loads every picture with the automatic flags, which mask.
    Pixmap masked;
    masked.width = decoded.width;
    masked.height = decoded.height;
    masked.channels = 4;
    MaskedRgba(decoded, (kImageAutoFlags & kImageMasked) != 0, masked.pixels);
    const std::string path = out + "/" + name + kWebPictureSuffix;
    if (!WriteGzip(path, EncodeWebPicture(masked))) {
      std::fprintf(stderr, "demo-webdata: cannot write %s\n", path.c_str());
      ++failed;
      continue;
    }
    written.push_back(name + kWebPictureSuffix);
  }
  std::error_code copyError;
  std::filesystem::copy_file(in + "/" + music, out + "/" + music, std::filesystem::copy_options::overwrite_existing,
                             copyError);
  if (copyError) {
    std::fprintf(stderr, "demo-webdata: cannot copy %s: %s\n", music.c_str(), copyError.message().c_str());
    ++failed;
  } else {
    written.push_back(music);
  }
  std::ofstream list(out + "/files.txt");
  for (const std::string& file : written) list << file << "\n";
  if (!list.flush()) {
    std::fprintf(stderr, "demo-webdata: cannot write %s/files.txt\n", out.c_str());
    ++failed;
  }
  return failed ? 1 : 0;
}
