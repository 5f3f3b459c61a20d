#include "platform/render/QuadDrawer.h"

#include "platform/render/Shaders.h"

namespace rr {
namespace {

constexpr int kFloatsPerVertex = 8;  // position 2, uv 2, colour 4

void UploadImage(const Image& image, GLuint id) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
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
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void QuadDrawer::Shutdown() {
  textures_.Clear();
  program_.Release();
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
}

void QuadDrawer::Flush(const Image* image, bool alphaTexture, RenderStats& stats) {
  if (vertices_.empty()) return;
  if (image != nullptr) {
    glUniform1i(program_.Uniform("uMode"), alphaTexture ? 2 : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(*current_, image->version).id);
  } else {
    glUniform1i(program_.Uniform("uMode"), 0);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  auto count = static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex);
  glDrawArrays(GL_TRIANGLES, 0, count);
  stats.drawCalls += 1;
  stats.triangles += count / 3;
  vertices_.clear();
}

void QuadDrawer::Draw(const DrawList2D& list, const glm::mat4& toClip, RenderStats& stats) {
  if (list.quads.empty()) return;
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, &toClip[0][0]);
  glUniform1i(program_.Uniform("uImage"), 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const Image* image = nullptr;
  bool alpha = false;
  current_ = nullptr;
  for (const Quad2D& q : list.quads) {
    const Image* next = q.image.get();
    if (!vertices_.empty() && (next != image || (next != nullptr && q.alphaTexture != alpha))) Flush(image, alpha, stats);
    image = next;
    alpha = q.alphaTexture;
    current_ = &q.image;
    const glm::vec2 corners[6] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y},
                                  {q.min.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
    const glm::vec2 uvs[6] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y},
                              {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
    for (int i = 0; i < 6; ++i) {
      vertices_.insert(vertices_.end(), {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, q.color.r, q.color.g,
                                         q.color.b, q.color.a});
    }
  }
  Flush(image, alpha, stats);
  glBindVertexArray(0);
}

}  // namespace rr
