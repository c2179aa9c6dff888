// The closing credits scroller: white text with a soft dark halo on a clear
// background.
//
// The finale draws the picture centred 1650 rows down the screen, raises it
// 1.5 rows a frame and stretches it vertically between 0.85 and 1.15 times
// every 3.6 s. The text is laid out against the picture's centre row so that
// the first line is on screen from the finale's first frame and the last two
// stay on screen, bobbing with the stretch, through the closing black until
// the end at 120 s; the lines between keep the screen from ever being empty.
#include <string>
#include <utility>
#include <vector>

#include "pictures.h"

namespace {

constexpr int kWidth = 640, kHeight = 2880;
constexpr double kCentre = kHeight / 2.0;
constexpr double kFirstLine = kCentre - 1200;  // on screen at rows 295..502 in the first 2 s
constexpr double kLastLine = kCentre + 1380;   // on screen at rows 90..553 from 116.6 s to the end

struct Line {
  std::string text;
  double size;  // pixel size of the font
  bool bold;
  double gap;  // space from the previous line's centre
};

std::vector<Line> CreditLines() {
  return {
      {"KIVVI", 120, true, 0},
      {"a two-minute trip", 32, false, 88},
      {"Hello, party people!", 40, true, 110},
      {"Thanks for riding along", 28, false, 52},
      {"with Kivvi and friends.", 28, false, 38},
      {"\u2605  \u2605  \u2605", 28, false, 84},
      {"a production by", 26, false, 80},
      {"PIKSELIPUURO", 56, true, 62},
      {"CODE", 24, true, 96},
      {"Nappula", 46, true, 48},
      {"GRAPHICS", 24, true, 80},
      {"Mustikka", 46, true, 48},
      {"MUSIC", 24, true, 80},
      {"Humina", 46, true, 48},
      {"DANCE MOVES", 24, true, 80},
      {"Zorvo himself", 40, true, 46},
      {"\u2605  \u2605  \u2605", 28, false, 92},
      {"STARRING", 32, true, 84},
      {"Kivvi", 40, true, 62},
      {"waving, flying and strobing", 26, false, 40},
      {"Zorvo", 40, true, 72},
      {"and his big red glasses", 26, false, 40},
      {"Mekko", 40, true, 72},
      {"in the dotted dress", 26, false, 40},
      {"the Disco Dancer", 40, true, 72},
      {"in the white suit", 26, false, 40},
      {"the Little Train", 40, true, 72},
      {"an engine at each end", 26, false, 40},
      {"GREETINGS TO", 32, true, 108},
      {"Kahvikuppi Crew", 30, false, 56},
      {"Sininen Sukka", 30, false, 44},
      {"Pulla Posse", 30, false, 44},
      {"Hiljaiset Hiiret", 30, false, 44},
      {"Tuplapiste", 30, false, 44},
      {"Vaahtokarkki", 30, false, 44},
      {"Saunatonttu Squad", 30, false, 44},
      {"Kuutamo Kollektiivi", 30, false, 44},
      {"and everyone at the party", 28, false, 60},
      {"\u2605  \u2605  \u2605", 28, false, 110},
  };
}

// The two closing lines, placed from the last line up.
const Line kBye = {"Kivvi says bye!", 50, true, 0};
const Line kSeeYou = {"See you at the next party.", 30, false, 0};
constexpr double kByeAbove = 64;  // from the last line's centre up to the one above

// Adds every line of the credits to the current path.
void CreditsPath(cairo_t* cr) {
  double y = kFirstLine;
  for (const Line& line : CreditLines()) {
    y += line.gap;
    TextPath(cr, line.text, "DejaVu Sans", line.bold, line.size, kWidth / 2.0, y);
  }
  for (const auto& [line, at] : {std::pair{kBye, kLastLine - kByeAbove}, std::pair{kSeeYou, kLastLine}})
    TextPath(cr, line.text, "DejaVu Sans", line.bold, line.size, kWidth / 2.0, at);
}

}  // namespace

Canvas DrawCredits() {
  Canvas c(kWidth, kHeight);
  cairo_t* cr = c.cr();

  // A soft dark halo first, so the white letters read over bright scenes.
  Canvas halo(kWidth, kHeight);
  cairo_t* h = halo.cr();
  CreditsPath(h);
  SetColor(h, Rgb8(8, 6, 30));
  cairo_set_line_width(h, 12);
  cairo_stroke_preserve(h);
  cairo_fill(h);
  BoxBlur(halo.surface(), 5, 3);
  cairo_set_source_surface(cr, halo.surface(), 0, 0);
  cairo_paint_with_alpha(cr, 0.9);

  CreditsPath(cr);
  SetColor(cr, Rgb8(12, 8, 36));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColor(cr, Rgb8(255, 255, 255));
  cairo_fill(cr);
  return c;
}
