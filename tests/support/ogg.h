// Test support: small OGG Vorbis files written by the tests themselves.
#pragma once

#include <functional>
#include <string>

#include "support/files.h"

// Encode frames of a signal (sample value in -1..1 for frame i, channel c) at
// the given rate and channel count into an OGG Vorbis file. Files meant to be
// chained one after another need serial numbers of their own.
void WriteOgg(const std::string& path, int rate, int channels, long frames,
              const std::function<float(long i, int c)>& signal, int serial = 1234);

// The file with the sample rate its first header declares changed (and its
// page's checksum mended), so only the declared rate is wrong.
Bytes WithDeclaredRate(Bytes ogg, unsigned rate);
