// The browser build's picture file: a picture already decoded and masked by
// the desktop's loaders, as the RGBA its texture is made from. Eight bytes
// "DEMORGBA", the width and the height as 32-bit little-endian numbers, then
// width x height x 4 bytes, rows top to bottom. On the server each file is
// gzip-compressed under the picture's name plus kWebPictureSuffix; the page
// inflates it into the picture's own path before the demo starts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "decode/image.h"

constexpr const char* kWebPictureSuffix = ".rgba.gz";

// The file for an RGBA picture (channels must be 4).
std::vector<unsigned char> EncodeWebPicture(const Pixmap& rgba);

// The RGBA picture in such a file; false with the reason when it is not one,
// is cut short, or is larger than the loaders accept.
bool DecodeWebPicture(const unsigned char* data, size_t size, Pixmap& out, std::string& error);
