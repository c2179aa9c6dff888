// The device the layer and the effects draw through.
#include "gfx.h"

namespace gfx {
namespace {

#if defined(__EMSCRIPTEN__)
// The browser has no fixed-function pipeline: no device until its display
// opens, which always makes the shader one.
std::unique_ptr<Device> DeviceWithoutDisplay() { return nullptr; }
#else
std::unique_ptr<Device> DeviceWithoutDisplay() { return MakeFixedDevice(); }
#endif

std::unique_ptr<Device>& Slot() {
  static std::unique_ptr<Device> device = DeviceWithoutDisplay();
  return device;
}

}  // namespace

Device& Current() { return *Slot(); }

void SetCurrent(std::unique_ptr<Device> device) { Slot() = device ? std::move(device) : DeviceWithoutDisplay(); }

}  // namespace gfx
