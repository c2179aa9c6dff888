// Saturation and flash measures on presented frames.
#include "measure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Linear value of each 8-bit sRGB channel level.
const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

constexpr float kLumaStep = 0.1f;   // a change of luminance that counts
constexpr float kLumaDark = 0.8f;   // the darker state must lie below this
// A change of saturated red counts when it is more than 20.
const float kRedStep = std::nextafter(20.0f, 21.0f);
constexpr float kRedShare = 0.8f;   // red's part of R + G + B in a saturated red

// Feeds pixel i's next value v; true when it completes a transition. A rise is
// measured from the lowest value since the last turn, a fall from the highest,
// and allowed(lower value, flag kept with the extreme, flag now) decides
// whether the pair of states may count.
template <typename Allowed>
bool Turn(std::vector<float>& lo, std::vector<float>& hi, std::vector<int8_t>& dir,
          std::vector<uint8_t>& loFlag, std::vector<uint8_t>& hiFlag, size_t i, float v,
          bool flag, float step, Allowed allowed) {
  const bool rise = dir[i] <= 0 && v - lo[i] >= step && allowed(lo[i], loFlag[i], flag);
  const bool fall = !rise && dir[i] >= 0 && hi[i] - v >= step && allowed(v, hiFlag[i], flag);
  if (rise || fall) {
    dir[i] = rise ? 1 : -1;
    lo[i] = hi[i] = v;
    loFlag[i] = hiFlag[i] = flag;
    return true;
  }
  // The extremes since the last turn, from which the next change is measured.
  if (v < lo[i]) {
    lo[i] = v;
    loFlag[i] = flag;
  }
  if (v > hi[i]) {
    hi[i] = v;
    hiFlag[i] = flag;
  }
  return false;
}

// Largest k such that at least `need` pixels counted 2k or more transitions.
int Flashes(const std::vector<uint8_t>& counts, double need) {
  std::array<long, 256> histogram{};
  for (uint8_t c : counts) ++histogram[c];
  long atLeast = 0;
  for (int c = 255; c >= 2; --c) {
    atLeast += histogram[c];
    if (c % 2 == 0 && atLeast >= need) return c / 2;
  }
  return 0;
}

}  // namespace

double RelativeLuminance(unsigned char r, unsigned char g, unsigned char b) {
  const auto& lin = LinearTable();
  return 0.2126 * lin[r] + 0.7152 * lin[g] + 0.0722 * lin[b];
}

double SaturatedShare(const FrameView& frame) {
  const size_t pixels = size_t(frame.width) * frame.height;
  long burnt = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = frame.rgb + 3 * i;
    burnt += (p[0] == 255) + (p[1] == 255) + (p[2] == 255) >= 2;
  }
  return pixels ? double(burnt) / pixels : 0.0;
}

FlashCounter::FlashCounter(int windowFrames, double areaShare)
    : window_(windowFrames), area_(areaShare) {}

void FlashCounter::Add(const FrameView& frame) {
  const size_t pixels = size_t(frame.width) * frame.height;
  const auto& lin = LinearTable();
  if (frames_ == 0) {
    for (Turns* t : {&luma_, &red_}) {
      t->lo.assign(pixels, 0.0f);
      t->hi.assign(pixels, 0.0f);
      t->dir.assign(pixels, 0);
      t->loRed.assign(pixels, 0);
      t->hiRed.assign(pixels, 0);
    }
    events_.assign(pixels * window_, 0);
    lumaCount_.assign(pixels, 0);
    redCount_.assign(pixels, 0);
  }
  uint8_t* slot = &events_[(frames_ % window_) * pixels];
  const auto darkerBelow = [](float darker, uint8_t, bool) { return darker < kLumaDark; };
  const auto eitherRed = [](float, uint8_t then, bool now) { return then || now; };
  for (size_t i = 0; i < pixels; ++i) {
    // The frame leaving the window takes its transitions with it.
    if (frames_ >= window_) {
      lumaCount_[i] -= slot[i] & 1;
      redCount_[i] -= (slot[i] >> 1) & 1;
    }
    const unsigned char* p = frame.rgb + 3 * i;
    const float r = lin[p[0]], g = lin[p[1]], b = lin[p[2]];
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const bool saturated = r + g + b > 0 && r >= kRedShare * (r + g + b);
    const float red = std::fmax(0.0f, r - g - b) * 320.0f;
    if (frames_ == 0) {
      luma_.lo[i] = luma_.hi[i] = y;
      red_.lo[i] = red_.hi[i] = red;
      red_.loRed[i] = red_.hiRed[i] = saturated;
      slot[i] = 0;
      continue;
    }
    const bool lumaTurn = Turn(luma_.lo, luma_.hi, luma_.dir, luma_.loRed, luma_.hiRed, i, y,
                               false, kLumaStep, darkerBelow);
    const bool redTurn = Turn(red_.lo, red_.hi, red_.dir, red_.loRed, red_.hiRed, i, red,
                              saturated, kRedStep, eitherRed);
    slot[i] = uint8_t(lumaTurn | (redTurn << 1));
    lumaCount_[i] += lumaTurn;
    redCount_[i] += redTurn;
  }
  ++frames_;
  const FlashCount now = Window();
  worst_.general = std::max(worst_.general, now.general);
  worst_.red = std::max(worst_.red, now.red);
  worst_.redShare = std::max(worst_.redShare, now.redShare);
}

FlashCount FlashCounter::Window() const {
  FlashCount count;
  const double need = area_ * double(lumaCount_.size());
  count.general = Flashes(lumaCount_, need);
  count.red = Flashes(redCount_, need);
  long touched = 0;
  for (uint8_t c : redCount_) touched += c > 0;
  count.redShare = redCount_.empty() ? 0.0 : double(touched) / redCount_.size();
  return count;
}
