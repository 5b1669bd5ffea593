#pragma once
// GlProgram: a linked vertex + fragment shader with cached uniform
// locations. Compile errors are returned in words, naming the program.
#include <string>

#include "engine/math/Math.h"
#include "platform/desktop/render/Gl.h"

namespace platform::desktop {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// False with `error` set when a stage does not compile or link.
  bool Build(const std::string& name, const char* vertex, const char* fragment, std::string* error);
  void Use() const { glUseProgram(id_); }
  [[nodiscard]] GLuint id() const { return id_; }

  [[nodiscard]] GLint Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
  // Uniform writes by location (look locations up once after Build).
  static void Set(GLint l, int v) { glUniform1i(l, v); }
  static void Set(GLint l, float v) { glUniform1f(l, v); }
  static void Set(GLint l, const engine::Vector2& v) { glUniform2f(l, v.x, v.y); }
  static void Set(GLint l, const engine::Vector3& v) { glUniform3f(l, v.x, v.y, v.z); }
  static void Set(GLint l, const engine::Vector4& v) { glUniform4f(l, v.x, v.y, v.z, v.w); }
  static void Set(GLint l, const engine::Color& c) { glUniform4f(l, c.r, c.g, c.b, c.a); }
  static void Set(GLint l, const engine::Matrix4x4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]); }
  static void Set(GLint l, const glm::mat3& m) { glUniformMatrix3fv(l, 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
};

}  // namespace platform::desktop
