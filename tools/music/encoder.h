// Ogg Vorbis encoding of the finished mix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace music {

// A fixed stream serial number keeps the file identical from run to run.
constexpr int kOggSerial = 0x7475736D;

// Encodes stereo samples at kRate with variable bit rate of the given
// quality (-0.1 .. 1.0) into the bytes of an Ogg Vorbis file. With
// `decoded`, every packet is also decoded as it is made, which gives the
// samples a player will play (the codec adds a little to the sharpest
// peaks). On failure returns false and says why.
bool EncodeOggVorbis(const Stereo& pcm, float quality, std::vector<unsigned char>& bytes, Stereo* decoded,
                     std::string& error);

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace music
