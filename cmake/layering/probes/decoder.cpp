// A decoder that asks SDL for its files: must not build.
#include <SDL2/SDL.h>

void* OpenBehindThePlatformsBack(const char* path) { return SDL_RWFromFile(path, "rb"); }
