// The state every scene reads and writes: the scene clock, the veil, the
// program-wide variables that carry from one scene into a later one, and the
// pictures and music that start-up loaded. One record, so tests can read and
// reset it.
#pragma once

#include <array>

#include "draw/draw.h"

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// When each scene ends, 1 to 10: in the first frame whose elapsed / 1000 is
// above its end time (32-bit floats, compared unrounded).
constexpr float kSceneEnds[10] = {7.0f, 14.0f, 28.0f, 42.0f, 49.0f, 52.5f, 65.69f, 70.0f, 87.59f, 120.0f};
// The first whole millisecond of elapsed that ends a scene ending at `end`.
constexpr long EndMillisecond(float end) { return long(double(end) * 1000.0) + 1; }

struct DemoState {
  float startTime = 0.0f;  // the millisecond clock when the music started
  float elapsed = 0.0f;    // milliseconds since startTime, taken at the top of each frame
  float fadeAlpha = 0.0f;  // alpha of the fading veil

  float spin = 0.0f;
  float slideX = 0.0f;
  float slideX2 = 0.0f;
  int signIndex = 0;
  float twistPhase = 0.0f;
  float twistAngle = 60.0f;
  float flashFrame = 0.0f;
  float animFrame = 0.0f;
  int discAngle[11] = {};
  int discX[11] = {};
  int discY[11] = {};

  // The pictures, named after their files (Finnish words; the cast's names
  // are the characters' own).
  TImage* kivvi = nullptr;       // the mascot, Kivvi, waving (scene 1)
  TImage* vortex = nullptr;      // the spiral (scene 2)
  TImage* zorvolasit = nullptr;  // "Zorvo's glasses": Zorvo adjusting them (scenes 3, 10)
  TImage* stara = nullptr;       // the star (scene 3)
  TImage* tanssija = nullptr;    // "dancer": the disco dancer (scenes 3, 9)
  TImage* juna = nullptr;        // "train" (scenes 5, 7)
  TImage* kepra = nullptr;       // the moonlit valley backdrop (scenes 5, 7)
  TImage* lentaja = nullptr;     // "flier": Kivvi in its plane (scene 4)
  TImage* lennattaja = nullptr;  // "kite flier": Zorvo running with his kite (scene 4)
  TImage* fonka = nullptr;       // the city panorama backdrop (scene 10)
  TImage* skroll = nullptr;      // "scroll": the credits scroller (scene 10)
  std::array<TImage*, 2> signImages{};  // the NO and YES speech bubbles (scene 4)
  std::array<TImage*, 4> zorvoAnim{};   // Zorvo's dance, four frames (scenes 6, 8)
  std::array<TImage*, 4> mekkoAnim{};   // Mekko's dance, four frames (scenes 6, 8)
  std::array<TImage*, 4> kivviFlash{};  // the strobe backdrop: light, dark, light, dark (scenes 6, 8)
  TSound* music = nullptr;              // the soundtrack, "tusmu" (all scenes)
};

extern DemoState demo;

// The ten scenes, in the order they play.
void Scene1();
void Scene2();
void Scene3();
void Scene4();
void Scene5();
void Scene6();
void Scene7();
void Scene8();
void Scene9();
void Scene10();
