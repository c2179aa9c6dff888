// A scene that draws through the layer's and the effects' own headers: builds.
#include "draw/draw.h"
#include "fx/fx.h"

void DrawThroughTheLayer() {
  DrawRect(0, 0, 10, 10);
  FxTiles(2);
}
