// The shader device's batch: the vertices of one draw call, triangles or
// lines, kept until the state they are drawn with changes, and the vertex
// array and buffers they are drawn from. With texture planes (8-bit
// arithmetic) each vertex has its planes beside it in a second buffer, read
// only by those programs. The storage is reserved once: adding never
// allocates.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "../gl.h"
#include "vertex.h"

namespace gfx {

class Batch {
 public:
  // What one draw call draws: triangles (also points and one-row lines drawn
  // as rectangles of pixels), or lines.
  enum class Mode { Triangles, Lines };

  Batch() = default;
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch();
  // Makes the vertex array and its buffers (and binds them for good), with
  // a buffer of planes where asked.
  void Init(bool withPlanes);

  bool Empty() const { return vertices_.empty(); }
  // Whether these many vertices of this mode join the batch; when they do
  // not, the batch is to be drawn and started again with Start.
  bool Takes(Mode mode, size_t count) const {
    return mode == mode_ && vertices_.size() + count <= kCapacity;
  }
  void Start(Mode mode) { mode_ = mode; }
  // Vertices of the batch's mode, all with the same planes (ignored without
  // a buffer of planes).
  void Add(std::initializer_list<VertexData> vertices, const PlaneData& planes) {
    vertices_.insert(vertices_.end(), vertices);
    if (planeBuffer_) planes_.insert(planes_.end(), vertices.size(), planes);
  }
  // Draws the batch with the program in use and empties it.
  void Draw();

 private:
  static constexpr size_t kCapacity = 1 << 16;

  GLuint vertexArray_ = 0, buffer_ = 0, planeBuffer_ = 0;
  Mode mode_ = Mode::Triangles;
  std::vector<VertexData> vertices_;
  std::vector<PlaneData> planes_;  // with a buffer of planes, one for each vertex
};

}  // namespace gfx
