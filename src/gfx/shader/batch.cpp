// The shader device's batch and its buffers (see batch.h).
#include "batch.h"

namespace gfx {
namespace {

// Points the vertex array's attributes into the buffer bound to GL_ARRAY_BUFFER.
template <size_t N>
void SetAttributes(const Attribute (&attributes)[N], GLsizei stride) {
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    const void* offset = reinterpret_cast<const void*>(a.offset);
    if (a.integer) {
      glVertexAttribIPointer(a.location, a.size, GL_INT, stride, offset);
    } else {
      glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, offset);
    }
  }
}

// A fresh store each time, so the driver need not wait for the draws that
// still read the last one.
template <typename T>
void Upload(const std::vector<T>& vertices) {
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(T)), vertices.data(), GL_STREAM_DRAW);
}

}  // namespace

Batch::~Batch() {
  const GLuint buffers[] = {buffer_, planeBuffer_};
  glDeleteBuffers(2, buffers);  // (0 is passed over)
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void Batch::Init(bool withPlanes) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  if (withPlanes) {
    glGenBuffers(1, &planeBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, planeBuffer_);
    SetAttributes(kPlaneAttributes, sizeof(PlaneData));
    planes_.reserve(kCapacity);
  }
  // The vertices' buffer stays bound from here on.
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  SetAttributes(kVertexAttributes, sizeof(VertexData));
  vertices_.reserve(kCapacity);
}

void Batch::Draw() {
  if (planeBuffer_) {
    glBindBuffer(GL_ARRAY_BUFFER, planeBuffer_);
    Upload(planes_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    planes_.clear();
  }
  Upload(vertices_);
  glDrawArrays(mode_ == Mode::Triangles ? GL_TRIANGLES : GL_LINES, 0, GLsizei(vertices_.size()));
  vertices_.clear();
}

}  // namespace gfx
