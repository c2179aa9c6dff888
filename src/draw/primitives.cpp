// Drawing through the current matrix, colour and blend mode: images as one
// textured quad, rectangles, ovals as one convex polygon, one-pixel lines and
// points. Positions are pixels, origin top-left, y down.
#include <cmath>

#include "layer.h"
#include "schedule/schedule.h"

using draw::layer;

namespace {

// A point given relative to the drawing position, mapped by the drawing matrix.
inline void Vertex(gfx::Device& g, float px, float py, float tx, float ty) {
  // Maps the point by the drawing matrix and adds the drawing position; with tform_ix = jy = 1 and
  // iy = jx = 0, the point (3, 4) at (10, 20) lands at (13, 24).
  g.Vertex(px * layer.state.tform_ix + py * layer.state.tform_iy + tx, px * layer.state.tform_jx + py * layer.state.tform_jy + ty);
}

// The same, with texture coordinates.
inline void Vertex(gfx::Device& g, float px, float py, float tx, float ty, float s, float t) {
  g.Vertex(px * layer.state.tform_ix + py * layer.state.tform_iy + tx, px * layer.state.tform_jx + py * layer.state.tform_jy + ty, s, t);
}

}  // namespace

void Cls() {
  if (gfx::Device* g = draw::Device()) g->Clear();
}

// The frame argument is ignored. A picture whose upload made no texture draws nothing, as does a
// skipped frame or no open display.
void DrawImage(const TImage* image, float x, float y, int /*frame*/) {
  gfx::Device* device = draw::Device();
  if (!image || !image->texture || !device || DrawingSkipped()) return;
  draw::SetTexturing(true);
  draw::BindTexture(image->texture);
  // The handle is the picture's origin: with handle (8, 8), a 16x16 picture spans -8..8 around (x,
  // y).
  float left = -image->handle_x, top = -image->handle_y;
  float right = float(image->width) - image->handle_x, bottom = float(image->height) - image->handle_y;
  gfx::Device& g = *device;
  g.Begin(gfx::Primitive::Quads);
  // The texture coordinates stop at u and v because the picture fills only the top-left part of
  // its power-of-two texture.
  Vertex(g, left, top, x, y, 0.0f, 0.0f);
  Vertex(g, right, top, x, y, image->u, 0.0f);
  Vertex(g, right, bottom, x, y, image->u, image->v);
  Vertex(g, left, bottom, x, y, 0.0f, image->v);
  g.End();
}

void DrawRect(float x, float y, float width, float height) {
  gfx::Device* device = draw::Device();
  if (!device || DrawingSkipped()) return;
  draw::SetTexturing(false);
  gfx::Device& g = *device;
  g.Begin(gfx::Primitive::Quads);
  Vertex(g, 0.0f, 0.0f, x, y);
  Vertex(g, width, 0.0f, x, y);
  Vertex(g, width, height, x, y);
  Vertex(g, 0.0f, height, x, y);
  g.End();
}

void DrawOval(float x, float y, float width, float height) {
  gfx::Device* device = draw::Device();
  if (!device || DrawingSkipped()) return;
  draw::SetTexturing(false);
  float xr = width * 0.5f, yr = height * 0.5f;
  // The vertex count grows with the radii, is at least 12 and is rounded down to a multiple of 4:
  // width 40 and height 30 give 20 + 15 = 35, then 32.
  int n = ToInt(double(std::fabs(xr)) + double(std::fabs(yr)));
  if (n < 12) n = 12;
  n &= ~3;
  gfx::Device& g = *device;
  g.Begin(gfx::Primitive::Polygon);
  for (int i = 0; i < n; ++i) {
    float a = float(i) * 360.0f / float(n);
    // Vertices are relative to the bounding box's top-left corner, so the oval spans 0..width and
    // 0..height before the matrix.
    Vertex(g, float(xr + Cos(a) * xr), float(yr - Sin(a) * yr), x, y);
  }
  g.End();
}

void Plot(float x, float y) {
  gfx::Device* device = draw::Device();
  if (!device || DrawingSkipped()) return;
  draw::SetTexturing(false);
  gfx::Device& g = *device;
  g.Begin(gfx::Primitive::Points);
  // The half-pixel offset puts the point on the pixel centre. The point is not mapped by the
  // matrix.
  g.Vertex(x + 0.5f, y + 0.5f);
  g.End();
}

void DrawLine(float x, float y, float x2, float y2, int lastPixel) {
  gfx::Device* device = draw::Device();
  if (!device || DrawingSkipped()) return;
  draw::SetTexturing(false);
  float dx = x2 - x, dy = y2 - y;
  // Only the offset to the end point goes through the matrix, so the line turns and scales about
  // its start.
  float ex = dx * layer.state.tform_ix + dy * layer.state.tform_iy + x;
  float ey = dx * layer.state.tform_jx + dy * layer.state.tform_jy + y;
  gfx::Device& g = *device;
  g.Begin(gfx::Primitive::Lines);
  g.Vertex(x + 0.5f, y + 0.5f);
  g.Vertex(ex + 0.5f, ey + 0.5f);
  g.End();
  // The end pixel is plotted separately, since the line rasterizer may leave it out.
  if (lastPixel) Plot(ex, ey);
}
