/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations. Build first releases what was held, so a failed build leaves the object empty rather
 * than holding its earlier program. A non-zero program_ outside Build means a linked program,
 * which is what IsBuilt relies on.
 */
#include "platform/render/GlProgram.h"

#include "platform/engine/Log.h"

#include <vector>

namespace rr {
namespace {

// Shaders and programs report their messages through the same pair of calls.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  // The extra zeroed byte keeps the text terminated, so a log length of 0 gives an empty string.
  std::vector<char> info(static_cast<std::size_t>(length) + 1, '\0');
  getLog(object, length, nullptr, info.data());
  return info.data();
}

GLuint Compile(const std::string& name, GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

bool GlProgram::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
  Release();
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this check, so one build reports the errors of both.
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    Log::Error("Shader " + name + " does not link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog));
    Release();
    return false;
  }
  return true;
}

void GlProgram::Release() {
  if (program_ != 0) glDeleteProgram(program_);
  program_ = 0;
  // Locations belong to one linked program, so they must not outlive it.
  uniforms_.clear();
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  // A result of -1 is stored too, so a dropped uniform is asked for only once per build.
  GLint location = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace rr
