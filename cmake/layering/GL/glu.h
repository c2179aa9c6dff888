// Only the 2D layer (src/draw) talks to SDL and OpenGL, and the effects
// (src/fx) to OpenGL: scenes, start-up, tools and benchmarks draw, time and
// present through the layer's own headers (include/draw, include/fx).
#error "GL/glu.h is the 2D layer's business: use the layer's own operations (include/draw, include/fx)"
