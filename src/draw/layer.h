// Internals shared by the drawing files of the 2D layer: the drawing state
// record, the memories of the OpenGL state last applied, and the
// compare-then-set helpers that every drawing operation goes through.
#pragma once

#include "draw/draw.h"

// The layer's memories of the OpenGL state it applied last (tests read them).
struct LayerMemory {
  int blend;         // mode last applied, -1 before the first
  unsigned texture;  // texture last bound
  int texturing;     // 1 on, 0 off, -1 unknown
};
const LayerMemory& Memory();

namespace layer {

extern TDrawState state;
extern LayerMemory memory;
extern unsigned char colorBytes[4];  // the OpenGL current colour: clamped RGB and alpha byte

// Make the OpenGL current colour equal the colour bytes.
void ApplyColor();
// Enable or disable 2D texturing unless the memory says it already is.
void SetTexturing(bool on);
// Bind a texture unless the memory says it already is bound.
void BindTexture(unsigned texture);
// Forget everything applied, so the next calls reach OpenGL (a new context).
void ForgetMemory();
// The layer's OpenGL state for a target of this size, and the drawing state
// at its start values, each applied as its own operation would apply it.
void ResetLayerState(int width, int height);

}  // namespace layer
