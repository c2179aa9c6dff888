// The device the layer and the effects draw through.
#include "gfx.h"

namespace gfx {
namespace {

std::unique_ptr<Device>& Slot() {
  static std::unique_ptr<Device> device = MakeFixedDevice();
  return device;
}

}  // namespace

Device& Current() { return *Slot(); }

void SetCurrent(std::unique_ptr<Device> device) { Slot() = device ? std::move(device) : MakeFixedDevice(); }

}  // namespace gfx
