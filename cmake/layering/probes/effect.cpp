// An effect that reaches into the 2D layer's internals: must not build.
#include "draw/layer.h"

void BindBehindTheLayersBack() { draw::BindTexture(0); }
