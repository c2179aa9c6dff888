// Internals shared by the files of the 2D layer: its record of the drawing
// state and the memories of the device state it applied last, and the
// compare-then-set helpers that every drawing operation goes through.
#pragma once

#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/loading.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

// The layer's memories of the device state it applied last (tests read them).
struct LayerMemory {
  int blend;         // mode last applied, -1 before the first
  unsigned texture;  // texture last bound
  int texturing;     // 1 on, 0 off, -1 unknown
};
const LayerMemory& Memory();

namespace draw {

constexpr LayerMemory kForgotten{-1, 0xFFFFFFFFu, -1};

// Everything the layer keeps for the run; CreateGraphics starts it afresh.
struct Layer {
  TDrawState state;
  LayerMemory memory = kForgotten;
  unsigned char colorBytes[4] = {255, 255, 255, 255};  // the current colour: clamped RGB and alpha byte
  bool autoMidHandle = false;
  std::string error;                // why the last CreateGraphics failed
  GLBackend backend = GLBackend::Fixed;  // what the open display draws with
  std::vector<unsigned char> rows;  // the frame handed to the sink, kept to reuse its memory
  LoadTimings times;
};

extern Layer layer;

// The open display's drawing device; null when no display is open, where the
// drawing operations draw nothing.
gfx::Device* Device();

// Make the device's current colour equal the colour bytes.
void ApplyColor();
// Enable or disable 2D texturing unless the memory says it already is.
void SetTexturing(bool on);
// Bind a texture unless the memory says it already is bound.
void BindTexture(unsigned texture);
// The layer's device state for a target of this size, and the drawing state
// at its start values, each applied as its own operation would apply it.
void ResetLayerState(int width, int height);
// Forget every picture loaded (their textures went with the display).
void ReleaseImages();
// Forget every sound and channel (the audio output has closed).
void ReleaseSounds();

}  // namespace draw
