/*
 * Compiles two shader stages and links them into a GL program that the object owns. Build sends
 * each stage through Compile, fixes the attribute slots, links, and replaces the held program only
 * on success, so a failed rebuild leaves the earlier one in place. Building a program and deleting
 * it both need a current GL context.
 */
#include "platform/desktop/render/GlProgram.h"

#include <vector>

namespace platform::desktop {
namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& name, std::string* error) {
  GLuint shader = glCreateShader(kind);
  // GL joins the strings in order, and the prologue goes first because the version line must open
  // the shader.
  const char* parts[2] = {kShaderPrologue, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the text terminated even when the log length is 0.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slots take effect at link time, so they are bound before it. The vertex arrays rely on these
  // numbers, and a name the shader lacks is ignored.
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aNormal");
  glBindAttribLocation(program, 2, "aUv");
  glBindAttribLocation(program, 3, "aColor");
  glLinkProgram(program);
  // The stages are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = name + " program: " + log.data();
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations taken from the old program do not carry over and must be looked up again.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace platform::desktop
