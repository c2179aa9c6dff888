// The drawing state: colour, alpha, clear colour, blend mode and the drawing
// matrix, each stored as passed and applied to OpenGL at once, with the blend
// mode, texture binding and texturing compared with what was applied last.
#include <cmath>

#include "layer.h"

namespace draw {

// The one drawing state the setters share: state keeps values as passed, colorBytes the clamped
// colour sent to the device, and memory what was last applied, against which the blend, texture
// and texturing setters compare.
Layer layer;

// Null while no display is open, so the setters below still record state but send nothing.
gfx::Device* Device() { return gfx::HasCurrent() ? &gfx::Current() : nullptr; }

void ApplyColor() {
  if (gfx::Device* g = Device()) g->SetColor(layer.colorBytes[0], layer.colorBytes[1], layer.colorBytes[2], layer.colorBytes[3]);
}

// Skipped when there is no device or when the remembered value already matches, so repeated calls
// cost no driver call.
void SetTexturing(bool on) {
  gfx::Device* g = Device();
  if (!g || layer.memory.texturing == int(on)) return;
  g->SetTexturing(on);
  layer.memory.texturing = int(on);
}

void BindTexture(unsigned texture) {
  gfx::Device* g = Device();
  if (!g || layer.memory.texture == texture) return;
  g->BindTexture(texture);
  layer.memory.texture = texture;
}

// Needs an open device, since gfx::Current throws otherwise. Memory is forgotten right after the
// device reset, so the setters that follow compare against it afresh rather than against values
// from before the reset.
void ResetLayerState(int width, int height) {
  gfx::Current().Reset(width, height);
  layer.memory = kForgotten;
  SetTexturing(false);
  layer.state = TDrawState();
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetClsColor(0, 0, 0);
  SetBlend(1);
  SetRotation(0.0f);
  SetScale(1.0f, 1.0f);
}

}  // namespace draw

using draw::layer;

namespace {

// Saturates to a byte: 300 gives 255 and -5 gives 0.
unsigned char ClampByte(int v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

const TDrawState& DrawState() { return layer.state; }
const LayerMemory& Memory() { return layer.memory; }

void SetClsColor(int red, int green, int blue) {
  layer.state.clscolor_red = red;
  layer.state.clscolor_green = green;
  layer.state.clscolor_blue = blue;
  // The device gets the clamped bytes scaled to 0..1, so 128 becomes about 0.502, while state
  // keeps the raw ints.
  if (gfx::Device* g = draw::Device())
    g->SetClearColor(ClampByte(red) / 255.0f, ClampByte(green) / 255.0f, ClampByte(blue) / 255.0f);
}

void SetColor(int red, int green, int blue) {
  layer.state.color_red = red;
  layer.state.color_green = green;
  layer.state.color_blue = blue;
  // Only the device bytes are clamped: SetColor(300, 0, 0) leaves color_red at 300 and sends 255.
  layer.colorBytes[0] = ClampByte(red);
  layer.colorBytes[1] = ClampByte(green);
  layer.colorBytes[2] = ClampByte(blue);
  draw::ApplyColor();
}

void SetAlpha(float alpha) {
  layer.state.color_alpha = alpha;
  float clamped = alpha > 1.0f ? 1.0f : alpha >= 0.0f ? alpha : 0.0f;  // NaN fails both tests: 0
  // Truncates: alpha 0.5 gives 127.5 and so byte 127.
  layer.colorBytes[3] = (unsigned char)(int)(double(clamped) * 255.0);
  draw::ApplyColor();
}

void SetBlend(int mode) {
  layer.state.blend_mode = mode;
  gfx::Device* device = draw::Device();
  // State always records the mode; memory changes only when a call reaches the device.
  if (!device || layer.memory.blend == mode) return;
  layer.memory.blend = mode;
  gfx::Device& g = *device;
  switch (mode) {
    case 1:
      g.SetBlending(false);
      g.SetAlphaTest(true);
      break;
    case 3:
      g.SetBlending(true);
      g.SetBlendFunc(gfx::Factor::SrcAlpha, gfx::Factor::OneMinusSrcAlpha);
      g.SetAlphaTest(false);
      break;
    case 4:
      g.SetBlending(true);
      g.SetBlendFunc(gfx::Factor::SrcAlpha, gfx::Factor::One);
      g.SetAlphaTest(false);
      break;
    case 5:
      g.SetBlending(true);
      // DstColor with Zero multiplies what is on screen by the incoming colour.
      g.SetBlendFunc(gfx::Factor::DstColor, gfx::Factor::Zero);
      g.SetAlphaTest(false);
      break;
    default:  // 2, solid, and any unknown mode
      g.SetBlending(false);
      g.SetAlphaTest(false);
      break;
  }
}

void SetTransform(float ix, float iy, float jx, float jy) {
  layer.state.tform_ix = ix;
  layer.state.tform_iy = iy;
  layer.state.tform_jx = jx;
  layer.state.tform_jy = jy;
}

namespace {

// Combines rotation and scale: ix = cos·sx, iy = -sin·sy, jx = sin·sx and jy = cos·sy. At 90
// degrees and scale (2, 1), sin is 1 and cos is near 0, which gives about (0, -1, 2, 0).
void UpdateMatrix() {
  float s = float(Sin(layer.state.tform_rot));
  long double c = Cos(layer.state.tform_rot);
  SetTransform(float(c * layer.state.tform_scale_x), float(-s * layer.state.tform_scale_y),
               float(s * layer.state.tform_scale_x), float(c * layer.state.tform_scale_y));
}

}  // namespace

void SetRotation(float degrees) {
  layer.state.tform_rot = degrees;
  UpdateMatrix();
}

void SetScale(float scaleX, float scaleY) {
  layer.state.tform_scale_x = scaleX;
  layer.state.tform_scale_y = scaleY;
  UpdateMatrix();
}

// Takes degrees and converts them to radians before calling sinl and cosl.
long double Sin(double degrees) { return sinl((long double)degrees * (long double)0.017453292519943295); }
long double Cos(double degrees) { return cosl((long double)degrees * (long double)0.017453292519943295); }

// NaN, the only value unequal to itself, gives 0. Values past the int range saturate, and all
// others truncate toward zero, so -2.7 gives -2.
int ToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return int(value);
}
