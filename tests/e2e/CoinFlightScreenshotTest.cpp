// The built velmora in a window of its own X server: the bot clears the
// first stage, and the picture taken while the coins fly shows them on their
// way up to the HUD counter, well above where they left the result board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include "tests/e2e/WindowRun.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // The coin's gold fill (the highlight and the rim are other shades).
  [[nodiscard]] bool Gold(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    return p[0] >= 235 && p[1] >= 170 && p[1] <= 220 && p[2] <= 110;
  }
  // The most gold pixels in any `size` × `size` square whose rows lie in
  // [top, bottom) (rows from the top of the picture).
  [[nodiscard]] int MostGold(int top, int bottom, int size) const {
    int best = 0;
    for (int y = std::max(0, top); y + size <= std::min(bottom, height); y += 4)
      for (int x = 0; x + size <= width; x += 4) {
        int n = 0;
        for (int j = 0; j < size; ++j)
          for (int i = 0; i < size; ++i) n += Gold(x + i, y + j) ? 1 : 0;
        best = std::max(best, n);
      }
    return best;
  }
};

Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data == nullptr) return p;
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  stbi_image_free(data);
  return p;
}

TEST(CoinFlightScreenshotTest, TheCoinsAreOnTheirWayToTheCounter) {
  const std::string velmora = std::string(VELMORA_BINARY_DIR) + "/bin/velmora";
  ASSERT_TRUE(fs::exists(velmora)) << "velmora is not built: " << velmora;
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing (package xvfb)";

  const fs::path dir = fs::temp_directory_path() / ("velmora-coin-shot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path shot = dir / "coins.png";
  const fs::path log = dir / "run.log";
  const std::string command = std::string(e2etest::kWindowRunPrefix) + "'" + velmora + "' --data-dir '" +
                              (dir / "data").string() + "' --autoplay 1 --seed 7 --screenshot '" + shot.string() +
                              "' --screenshot-at coin-flight >'" + log.string() + "' 2>&1";
  const int code = std::system(command.c_str());
  ASSERT_EQ(code, 0) << e2etest::ReadWholeFile(log);
  ASSERT_TRUE(fs::exists(shot)) << e2etest::ReadWholeFile(log);

  const Picture picture = Load(shot.string());
  ASSERT_EQ(picture.width, 540);
  ASSERT_EQ(picture.height, 960);
  // The layout's places, in rows from the top of the 540 × 960 screen: the
  // HUD counter ends at row 76; the reward sits at row 460 on the result
  // board, and a coin's first burst takes it at most 200 rows up from there.
  constexpr int kBelowCounter = 80;
  constexpr int kAboveBurst = 230;
  constexpr int kCoinSquare = 24;  // inside a 44-pixel coin
  const int gold = picture.MostGold(kBelowCounter, kAboveBurst, kCoinSquare);
  EXPECT_GE(gold, kCoinSquare * kCoinSquare / 3) << "no coin between the reward and the counter in " << shot;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
