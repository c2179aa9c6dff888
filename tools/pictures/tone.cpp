// Brightness matching and red softening, pixel by pixel.
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

double Linear(double c8) {
  const double c = std::clamp(c8 / 255.0, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encoded(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  return 255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

double Luminance(double r, double g, double b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

struct Pixels {
  uint32_t* data;
  int width, height, stride;
  explicit Pixels(cairo_surface_t* s)
      : data(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s))),
        width(cairo_image_surface_get_width(s)),
        height(cairo_image_surface_get_height(s)),
        stride(cairo_image_surface_get_stride(s) / 4) {
    cairo_surface_flush(s);
  }
  uint32_t& At(int x, int y) const { return data[size_t(y) * stride + x]; }
};

void Unpack(uint32_t p, double& r, double& g, double& b) {
  r = (p >> 16) & 255;
  g = (p >> 8) & 255;
  b = p & 255;
}

uint32_t Pack(double r, double g, double b) {
  auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
  return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// One family of colours of a hue, darkest to lightest: t in [0, 1] scales the
// colour from black up to its brightest (largest channel 255), t in [1, 2]
// mixes that brightest towards white.
void Along(double r, double g, double b, double t, double& outR, double& outG, double& outB) {
  const double top = std::max({r, g, b, 1.0});
  const double k = std::min(t, 1.0) * 255.0 / top;
  const double w = std::max(t - 1.0, 0.0);
  outR = r * k + (255.0 - r * k) * w;
  outG = g * k + (255.0 - g * k) * w;
  outB = b * k + (255.0 - b * k) * w;
}

}  // namespace

double BoostedLuminance(double r, double g, double b, const Boost& boost) {
  return Luminance(std::min(255.0, r * boost.r), std::min(255.0, g * boost.g),
                   std::min(255.0, b * boost.b));
}

void MatchBrightness(cairo_surface_t* picture, cairo_surface_t* reference, const Boost& boost) {
  const Pixels out(picture), ref(reference);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // What both pictures share stays as it is.
      if (out.At(x, y) == ref.At(x, y)) continue;
      double r, g, b, rr, rg, rb;
      Unpack(out.At(x, y), r, g, b);
      Unpack(ref.At(x, y), rr, rg, rb);
      const double target = BoostedLuminance(rr, rg, rb, boost);
      // Brightness grows with t along the family, so halving finds the match.
      double lo = 0, hi = 2, nr = 0, ng = 0, nb = 0;
      for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        Along(r, g, b, mid, nr, ng, nb);
        (BoostedLuminance(nr, ng, nb, boost) < target ? lo : hi) = mid;
      }
      Along(r, g, b, (lo + hi) / 2, nr, ng, nb);
      out.At(x, y) = Pack(nr, ng, nb);
    }
  }
  cairo_surface_mark_dirty(picture);
}

void SoftenReds(cairo_surface_t* picture) {
  const Pixels px(picture);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      double r, g, b;
      Unpack(px.At(x, y), r, g, b);
      double lr = Linear(r), lg = Linear(g), lb = Linear(b);
      const double sum = lr + lg + lb;
      if (sum <= 0 || lr < 0.8 * sum) continue;
      // Mixing with the grey of equal luminance keeps the luminance; find the
      // least mix that brings red's share down to 70 %.
      const double grey = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
      double lo = 0, hi = 1;
      for (int i = 0; i < 24; ++i) {
        const double m = (lo + hi) / 2;
        const double mr = lr + (grey - lr) * m, mg = lg + (grey - lg) * m, mb = lb + (grey - lb) * m;
        (mr > 0.7 * (mr + mg + mb) ? lo : hi) = m;
      }
      lr += (grey - lr) * hi;
      lg += (grey - lg) * hi;
      lb += (grey - lb) * hi;
      px.At(x, y) = Pack(Encoded(lr), Encoded(lg), Encoded(lb));
    }
  }
  cairo_surface_mark_dirty(picture);
}
