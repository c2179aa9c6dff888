// An effect that draws through the drawing device's public header: builds.
#include "gfx/gfx.h"

void DrawThroughTheDevice() { gfx::Current().Flush(); }
