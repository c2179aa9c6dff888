// Reading a whole file into memory, and decoding a picture file with the
// platform's decoder (DecodeImage).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decode/image.h"

// Sizes the buffer from fstat and fills it with one fread. Anything other than a regular file is
// refused, as is anything over 1 GiB (2^30 bytes). On every failure, out is left empty and error
// holds errno's text or a fixed message. The file is closed on each path.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
  constexpr long long kMaxFileBytes = 1ll << 30;
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = fstat(fileno(file), &info) == 0;
  if (!ok || !S_ISREG(info.st_mode)) {
    error = ok ? "not a regular file" : std::strerror(errno);
  } else if (info.st_size > kMaxFileBytes) {
    error = "file is larger than 1 GiB";
  } else {
    out.resize(size_t(info.st_size));
    // A read shorter than the size fstat gave, such as a file that shrank meanwhile, counts as a
    // read error.
    if (std::fread(out.data(), 1, out.size(), file) == out.size()) {
      std::fclose(file);
      return true;
    }
    error = "read error";
  }
  out.clear();
  std::fclose(file);
  return false;
}

bool DecodeImageFile(const std::string& path, Pixmap& out, std::string& error) {
  std::vector<unsigned char> bytes;
  // When reading fails, out becomes an empty Pixmap; otherwise DecodeImage's result and error
  // stand.
  if (!ReadFileBytes(path, bytes, error)) {
    out = Pixmap();
    return false;
  }
  return DecodeImage(bytes.data(), bytes.size(), out, error);
}
