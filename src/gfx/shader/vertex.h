// The shader device's vertices as its programs read them: the vertex every
// program reads, the kinds of vertex its vertex shader tells apart, and the
// texture planes that only the programs of 8-bit arithmetic read, from a
// buffer of their own. Each attribute's location and GLSL name are listed
// once here for the programs' linking and the device's vertex array.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// How the vertex shader places a vertex.
enum class VertexKind : std::int32_t {
  Plain,         // transformed by the matrices
  PointStart,    // a one-pixel point drawn as a line from its pixel's centre
  PointEnd,      // ... to the next pixel's centre
  WindowPixels,  // a corner of a rectangle of whole pixels, in window coordinates
};
constexpr int kVertexKinds = 4;
// The kinds' names in the GLSL source, defined there to their values.
constexpr const char* kVertexKindNames[kVertexKinds] = {"KIND_PLAIN", "KIND_POINT_START", "KIND_POINT_END",
                                                         "KIND_WINDOW_PIXELS"};
static_assert(int(VertexKind::WindowPixels) + 1 == kVertexKinds, "every kind has a GLSL name");

struct VertexData {
  float x, y, z;
  float s, t;
  float r, g, b, a;
  VertexKind kind;
};

// In 8-bit arithmetic, a textured triangle's texture coordinates as planes
// over the window, s = s[0] x + s[1] y + s[2] and t likewise; given is 1 when
// the triangle has them and 0 for any other primitive, which the rasteriser
// interpolates.
struct PlaneData {
  float s[3], t[3];
  float given;
};

// One attribute: its location, its name in the vertex shader, its number of
// components, and where it lies in its vertex.
struct Attribute {
  unsigned location;
  const char* name;
  int size;
  std::size_t offset;
  bool integer;
};

constexpr Attribute kVertexAttributes[] = {
    {0, "aPosition", 3, offsetof(VertexData, x), false},
    {1, "aTexCoord", 2, offsetof(VertexData, s), false},
    {2, "aColor", 4, offsetof(VertexData, r), false},
    {3, "aKind", 1, offsetof(VertexData, kind), true},
};
constexpr Attribute kPlaneAttributes[] = {
    {4, "aSPlane", 3, offsetof(PlaneData, s), false},
    {5, "aTPlane", 3, offsetof(PlaneData, t), false},
    {6, "aPlaneGiven", 1, offsetof(PlaneData, given), false},
};

}  // namespace gfx
