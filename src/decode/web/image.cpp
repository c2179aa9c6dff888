// The browser build's picture decoder: the pictures arrive already decoded and
// masked by the desktop's loaders at build time (demo-webdata), so decoding is
// reading that RGBA back; there is no PNG or JPEG decoder in the browser build.
#include "decode/image.h"
#include "decode/web_picture.h"

bool DecodeImage(const unsigned char* data, size_t size, Pixmap& out, std::string& error) {
  return DecodeWebPicture(data, size, out, error);
}
