// Only the drawing device (src/gfx) and the platform (src/platform) talk to
// OpenGL and SDL: the layer, the effects, the scenes, start-up, the decoders,
// the tools and the benchmarks draw, time and present through the layers'
// own headers (include/draw, include/gfx, include/fx).
#error "SDL2/SDL_syswm.h is the drawing device's and the platform's business: use the layers' own operations (include/draw, include/gfx, include/fx)"
