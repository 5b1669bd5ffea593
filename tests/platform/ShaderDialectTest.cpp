// One shader source serves the desktop (GLSL 3.30 core) and the browser
// (GLSL ES 3.00, WebGL2): every program's sources, behind each target's
// first lines, must compile for both. glslangValidator (the Khronos
// reference compiler) checks them, so a change that only the desktop's
// driver accepts (an implicit int to float, a missing precision) is caught
// here, without a browser.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/render/Gl.h"
#include "platform/desktop/render/Shaders.h"

namespace {

namespace dialect_src = platform::desktop::shaders;

struct DialectShader {
  std::string name;
  const char* stage;  // glslang's stage: vert or frag
  std::string body;
};

std::vector<DialectShader> EveryDialectShader() {
  std::vector<DialectShader> all = {
      {"sky", "vert", dialect_src::kSkyVertex},       {"sky", "frag", dialect_src::kSkyFragment},
      {"sprite", "vert", dialect_src::kSpriteVertex}, {"sprite", "frag", dialect_src::kSpriteFragment},
      {"ui", "vert", dialect_src::kUiVertex},
  };
  // The lit fragment program is built plain and patterned, the UI's in
  // variants (SceneRenderer, UiRenderer).
  for (bool patterned : {false, true}) {
    const std::string name = patterned ? "lit-patterned" : "lit";
    all.push_back({name, "vert", dialect_src::LitVertexSource(patterned)});
    all.push_back({name, "frag", dialect_src::LitFragmentSource(patterned)});
  }
  for (int v = 0; v < dialect_src::kUiVariants; ++v)
    all.push_back({"ui" + std::to_string(v), "frag", dialect_src::UiFragmentSource(v)});
  return all;
}

bool HaveGlslangValidator() { return std::system("command -v glslangValidator >/dev/null 2>&1") == 0; }

TEST(ShaderDialect, EveryProgramCompilesAsDesktopGlslAndAsWebGl2) {
  if (!HaveGlslangValidator()) GTEST_SKIP() << "glslangValidator (glslang-tools) is needed";
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-shaders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Target {
    const char* name;
    const char* prologue;
  } targets[] = {{"desktop", platform::desktop::kDesktopShaderPrologue},
                 {"web", platform::desktop::kWebShaderPrologue}};
  for (const Target& target : targets) {
    for (const DialectShader& s : EveryDialectShader()) {
      const auto file = dir / (s.name + "-" + target.name + "." + s.stage);
      std::ofstream(file) << target.prologue << s.body;
      const std::string command =
          "glslangValidator -S " + std::string(s.stage) + " '" + file.string() + "' >'" + file.string() + ".log' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0) << target.name << " " << s.name << " " << s.stage << ":\n"
                                                 << std::ifstream(file.string() + ".log").rdbuf();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
