#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up by name once.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace rr {

/// One shader program; compile errors go to the log with the program's name and the GL message.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (and an error line) on failure.
  bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
  /// Frees the program.
  void Release();
  /// Whether it is built and linked.
  bool IsBuilt() const { return program_ != 0; }
  /// Makes it current.
  void Use() const { glUseProgram(program_); }
  /// Location of a uniform, -1 when the compiler dropped it.
  GLint Uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace rr
