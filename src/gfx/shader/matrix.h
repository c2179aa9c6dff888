// The shader device's matrix arithmetic: column-major 4 x 4 matrices in single
// precision, built and multiplied as OpenGL's own matrix stacks build and
// multiply them, the two stacks, and the viewport transform that takes a
// vertex to window coordinates. No OpenGL calls here.
#pragma once

#include <cmath>

#include "gfx/gfx.h"

namespace gfx {

struct Mat4 {
  float m[16];
};

constexpr Mat4 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[j * 4 + i] = a.m[0 * 4 + i] * b.m[j * 4 + 0] + a.m[1 * 4 + i] * b.m[j * 4 + 1] +
                       a.m[2 * 4 + i] * b.m[j * 4 + 2] + a.m[3 * 4 + i] * b.m[j * 4 + 3];
    }
  }
  return r;
}

// glOrtho's matrix, worked out in single precision.
inline Mat4 OrthoMatrix(double l, double r, double b, double t, double n, double f) {
  const float left = float(l), right = float(r), bottom = float(b), top = float(t), zNear = float(n), zFar = float(f);
  Mat4 o = kIdentity;
  o.m[0] = 2.0f / (right - left);
  o.m[5] = 2.0f / (top - bottom);
  o.m[10] = -2.0f / (zFar - zNear);
  o.m[12] = -(right + left) / (right - left);
  o.m[13] = -(top + bottom) / (top - bottom);
  o.m[14] = -(zFar + zNear) / (zFar - zNear);
  return o;
}

// glFrustum's matrix, worked out in single precision.
inline Mat4 FrustumMatrix(double l, double r, double b, double t, double n, double f) {
  const float left = float(l), right = float(r), bottom = float(b), top = float(t), zNear = float(n), zFar = float(f);
  Mat4 p{};
  p.m[0] = (2.0f * zNear) / (right - left);
  p.m[5] = (2.0f * zNear) / (top - bottom);
  p.m[8] = (right + left) / (right - left);
  p.m[9] = (top + bottom) / (top - bottom);
  p.m[10] = -(zFar + zNear) / (zFar - zNear);
  p.m[11] = -1.0f;
  p.m[14] = -(2.0f * zFar * zNear) / (zFar - zNear);
  return p;
}

// m times a translation, computed on m's last column alone as glTranslate does.
inline void TranslateMatrix(Mat4& matrix, float x, float y, float z) {
  float* m = matrix.m;
  m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
  m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
  m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
  m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

// glRotate's matrix, with the turn about z alone (the 2D layer's) taken
// exactly; false for an axis of length 0, which rotates nothing.
inline bool RotationMatrix(float degrees, float x, float y, float z, Mat4* out) {
  const float radians = float(double(degrees) * 3.14159265358979323846 / 180.0);
  const float s = std::sin(radians), c = std::cos(radians);
  Mat4 r = kIdentity;
  if (x == 0.0f && y == 0.0f && z != 0.0f) {
    const float sz = z < 0.0f ? -s : s;
    r.m[0] = c;
    r.m[1] = sz;
    r.m[4] = -sz;
    r.m[5] = c;
  } else {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f) return false;
    x /= length, y /= length, z /= length;
    const float k = 1.0f - c;
    r.m[0] = x * x * k + c, r.m[4] = x * y * k - z * s, r.m[8] = x * z * k + y * s;
    r.m[1] = y * x * k + z * s, r.m[5] = y * y * k + c, r.m[9] = y * z * k - x * s;
    r.m[2] = x * z * k - y * s, r.m[6] = y * z * k + x * s, r.m[10] = z * z * k + c;
  }
  *out = r;
  return true;
}

// The position (x, y, z) under the matrix in window coordinates (pixels from
// the viewport's lower left corner) and depth, and its clip w where asked;
// false behind the eye.
inline bool WindowPosition(const Mat4& matrix, const float halfViewport[2], float x, float y, float z,
                           float window[3], float* w = nullptr) {
  const float* m = matrix.m;
  float clip[4];
  for (int i = 0; i < 4; ++i) clip[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
  if (!(clip[3] > 0.0f)) return false;
  if (w) *w = clip[3];
  window[0] = clip[0] / clip[3] * halfViewport[0] + halfViewport[0];
  window[1] = clip[1] / clip[3] * halfViewport[1] + halfViewport[1];
  window[2] = clip[2] / clip[3];
  return true;
}

constexpr int kStackDepth = 32;

class MatrixStack {
 public:
  MatrixStack() { stack_[0] = kIdentity; }
  Mat4& Top() { return stack_[depth_]; }
  const Mat4& Top() const { return stack_[depth_]; }
  // Push and pop beyond the stack's ends change nothing, as in OpenGL.
  void Push() {
    if (depth_ + 1 < kStackDepth) {
      stack_[depth_ + 1] = stack_[depth_];
      ++depth_;
    }
  }
  bool CanPop() const { return depth_ > 0; }
  void Pop() {
    if (depth_ > 0) --depth_;
  }

 private:
  Mat4 stack_[kStackDepth];
  int depth_ = 0;
};

// The projection and model-view stacks, the one selected, and their product.
class Matrices {
 public:
  void Select(Matrix which) { selected_ = which; }
  Matrix Selected() const { return selected_; }
  MatrixStack& Stack() { return selected_ == Matrix::Projection ? projection_ : modelView_; }
  // Counts the changes to either stack's top (1 at the start).
  unsigned Version() const { return version_; }
  void Changed() { ++version_; }
  // Projection times model view, worked out once a version.
  const Mat4& Product() {
    if (productVersion_ != version_) {
      product_ = Multiply(projection_.Top(), modelView_.Top());
      productVersion_ = version_;
    }
    return product_;
  }

 private:
  MatrixStack projection_, modelView_;
  Matrix selected_ = Matrix::ModelView;
  unsigned version_ = 1;
  Mat4 product_ = kIdentity;
  unsigned productVersion_ = 0;
};

}  // namespace gfx
