// The browser's keyboard and page events. They arrive through callbacks
// while the demo waits for an animation frame: Escape presses are counted
// between polls (auto-repeat never counts), F and a double click toggle full
// screen, and a hidden tab is noted. Where the browser itself takes Escape to
// leave full screen the page never sees the key, so leaving full screen
// without having asked for it counts as the hit.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/input.h"
#include "../shared.h"

namespace platform {
namespace {

// What only the browser keeps: whether the page itself asked to leave full
// screen, and whether the page's callbacks are in place (once a page: they
// live as long as it does).
struct PageInput {
  bool leavingOnRequest = false;
  bool listening = false;
};

PageInput page;

EM_JS(int, PageFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
// Called from within the key or mouse event, where the browser allows it.
EM_JS(void, EnterFullscreen, (), {
  var page = document.documentElement;
  if (page.requestFullscreen) page.requestFullscreen().catch(function () {});
});
EM_JS(void, LeaveFullscreen, (), { document.exitFullscreen().catch(function () {}); });

void ToggleFullscreen() {
  if (PageFullscreen()) {
    page.leavingOnRequest = true;
    LeaveFullscreen();
  } else {
    EnterFullscreen();
  }
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* key, void*) {
  if (std::strcmp(key->key, "Escape") == 0) {
    if (!key->repeat) ++InputState().escapeHits;
    return EM_TRUE;
  }
  if ((std::strcmp(key->key, "f") == 0 || std::strcmp(key->key, "F") == 0) && !key->ctrlKey && !key->altKey &&
      !key->metaKey) {
    if (!key->repeat) ToggleFullscreen();
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL OnDoubleClick(int, const EmscriptenMouseEvent*, void*) {
  ToggleFullscreen();
  return EM_TRUE;
}

EM_BOOL OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent* change, void*) {
  if (!change->isFullscreen) {
    if (!page.leavingOnRequest) ++InputState().escapeHits;
    page.leavingOnRequest = false;
  }
  return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* change, void*) {
  InputState().hidden = change->hidden != 0;
  return EM_FALSE;
}

}  // namespace

// Events come by callbacks; there is nothing to pump.
void PumpEvents() {}

void ListenForInput() {
  page.leavingOnRequest = false;
  if (page.listening) return;
  page.listening = true;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_dblclick_callback("#canvas", nullptr, EM_TRUE, OnDoubleClick);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnFullscreenChange);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibilityChange);
}

}  // namespace platform
