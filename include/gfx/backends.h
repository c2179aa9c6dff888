// Making the drawing device: the display picks a backend once its OpenGL
// context is current, and releases the device before the context goes.
#pragma once

#include <memory>
#include <string>

#include "gfx/gfx.h"

namespace gfx {

// The fixed-function pipeline's device (not in the browser build, which has none).
std::unique_ptr<Device> MakeFixedDevice();

// Where rasterisers may differ, the shader device can take the desktop
// rasteriser's results itself, so that another rasteriser (the browser's)
// draws the same frames.
struct ShaderOptions {
  // Points, and lines that stay in one row of pixels, drawn as rectangles of
  // whole pixels placed by the desktop rasteriser's rules, not as the
  // rasteriser's own points and lines.
  bool wholePixelLines = false;
  // Texture filtering, the texture times the colour, and the conversion of
  // each fragment to the target's 8 bits done in the shader with the desktop
  // rasteriser's arithmetic (bilinear weights of 1/256, every step rounded),
  // so that a rasteriser of other precision gives the same values. The zoom
  // echo's 15 added layers would otherwise sum the differences.
  bool eightBitArithmetic = false;
};
// What the browser build draws with.
constexpr ShaderOptions kBrowserShaderOptions{true, true};
// The shader device; null when the context cannot compile or link its
// programs, with the reason in *error.
std::unique_ptr<Device> MakeShaderDevice(std::string* error, ShaderOptions options = {});

// Make a device current (null: none), releasing the one before; its context
// must be current.
void SetCurrent(std::unique_ptr<Device> device);

// Wait until everything drawn so far is really drawn.
void Finish();
// The OpenGL renderer, as the driver names it.
std::string RendererName();

}  // namespace gfx
