// The desktop's keyboard and window events, from SDL: Escape presses are
// counted, closing the window or a request to end the process unwinds the
// demo through DemoQuit, and a minimised or hidden window is noted.
#include "platform/input.h"

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "../shared.h"

namespace platform {

void PumpEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  Input& input = InputState();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) ++input.escapeHits;
        break;
      case SDL_QUIT:
        throw DemoQuit{};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
          input.hidden = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED)
          input.hidden = false;
        break;
      default:
        break;
    }
  }
}

// SDL queues every event from the start; there is nothing to register.
void ListenForInput() {}

}  // namespace platform
