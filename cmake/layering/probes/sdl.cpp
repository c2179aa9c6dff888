// A tool that asks SDL for the time itself: must not build.
#include <SDL2/SDL.h>

unsigned TicksBehindTheLayersBack() { return SDL_GetTicks(); }
