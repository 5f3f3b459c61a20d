/*
 * Turns quads into triangles in one CPU vertex array and draws that array when the texture changes
 * or the lists end. DrawPlaced runs the whole pass: Begin binds the program and buffers, Append
 * transforms corners and detects texture changes, and Flush uploads and draws what is pending.
 * Quads are never reordered, so later ones cover earlier ones as listed. Init must have succeeded
 * before drawing, and these calls need the GL context current.
 */
#include "platform/render/QuadDrawer.h"

#include "platform/render/Shaders.h"

namespace rr {
namespace {

constexpr int kFloatsPerVertex = 10;  // position 3, uv 2, colour 4, mode 1

void UploadImage(const Image& image, GLuint id) {
  glBindTexture(GL_TEXTURE_2D, id);
  // Tightly packed rows are declared, whatever alignment other code left set.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // No mipmaps are uploaded, and GL's default minifying filter expects them; without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

QuadDrawer::QuadDrawer()
    : textures_(
          [](const Image& image, Texture& t) {
            glGenTextures(1, &t.id);
            bool valid = image.width > 0 && image.height > 0 &&
                         image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
            if (valid) {
              UploadImage(image, t.id);
            } else {
              // An image whose size and bytes disagree becomes one white texel, so its quads show
              // their plain colour and GL doesn't read past the pixel data.
              const std::uint8_t white[4] = {255, 255, 255, 255};
              Image one{1, 1, {white, white + 4}, 0};
              UploadImage(one, t.id);
            }
          },
          [](Texture& t) {
            if (t.id != 0) glDeleteTextures(1, &t.id);
            t.id = 0;
          }) {}

bool QuadDrawer::Init() {
  if (!program_.Build("ui quads", shaders::QuadVertex(), shaders::QuadFragment())) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  // Offsets count the floats before the attribute, so uv starts after 3, colour after 5 and mode
  // after 9. They must match the order Append writes and the total in kFloatsPerVertex.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void QuadDrawer::Shutdown() {
  textures_.Clear();
  program_.Release();
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second Shutdown harmless and let Init create new ones.
  vbo_ = vao_ = 0;
}

// Draws the pending run as one call and empties the array but keeps its capacity for the next run.
// It uses the vertex array and buffer that Begin bound.
void QuadDrawer::Flush(RenderStats& stats) {
  if (vertices_.empty()) return;
  if (image_ != nullptr) {
    // Unit 0 is selected before the lookup because uploading a texture binds it to the active
    // unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(*current_, image_->version).id);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  auto count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
  glDrawArrays(GL_TRIANGLES, 0, count);
  stats.drawCalls += 1;
  stats.triangles += count / 3;
  vertices_.clear();
}

void QuadDrawer::Begin(const glm::mat4& toClip) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, &toClip[0][0]);
  glUniform1i(program_.Uniform("uImage"), 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Forgetting the last texture makes the first textured quad set it anew, so no pointer from an
  // earlier pass is compared or followed.
  image_ = nullptr;
  current_ = nullptr;
}

// Adds six vertices, first drawing the pending run if this quad needs another texture. The order
// flat, A, flat, A, B takes three calls: the leading flat quad, then A with the flat quad inside
// it, then B.
void QuadDrawer::Append(const Quad2D& q, const glm::mat4* place, RenderStats& stats) {
  const Image* next = q.image.get();
  if (next != nullptr && next != image_) {
    Flush(stats);
    image_ = next;
    // Points at the quad's own shared pointer without taking a share, so the lists must stay
    // unchanged until the run is flushed.
    current_ = &q.image;
  }
  // Mode 0 is a flat colour, 1 an ordinary texture and 2 an alpha texture. Being stored per
  // vertex, it can change within a run.
  const float mode = next == nullptr ? 0.0f : q.alphaTexture ? 2.0f : 1.0f;
  const glm::vec2 corners[6] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y},
                                {q.min.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
  const glm::vec2 uvs[6] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y},
                            {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
  for (int i = 0; i < 6; ++i) {
    glm::vec3 p = place ? glm::vec3(*place * glm::vec4(corners[i], 0.0f, 1.0f)) : glm::vec3(corners[i], 0.0f);
    vertices_.insert(vertices_.end(),
                     {p.x, p.y, p.z, uvs[i].x, uvs[i].y, q.color.r, q.color.g, q.color.b, q.color.a, mode});
  }
}

void QuadDrawer::DrawPlaced(const std::vector<const DrawList2D*>& lists, const glm::mat4& toClip, RenderStats& stats) {
  if (lists.empty()) return;
  Begin(toClip);
  for (const DrawList2D* list : lists)
    for (const Quad2D& q : list->quads) Append(q, &list->transform, stats);
  // The last run has no texture change after it to trigger its drawing.
  Flush(stats);
  glBindVertexArray(0);
}

}  // namespace rr
