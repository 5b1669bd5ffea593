// The built velmora in a window of its own X server plays into a group of
// ears (the bot plays; the saved stage puts it at the group's first ear) and
// takes a picture two seconds into the group's second or third ear. The
// canal must be in view there, as it is for a first ear: its opening stands
// out from the wall around it, and the targets inside it break the picture
// up. A camera that looks past the ear sees one flat skin colour instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

// The unity build may have brought the PNG reader in already (with its
// implementation, from another test of this folder).
#ifndef STBI_INCLUDE_STB_IMAGE_H
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#endif
#include "tests/e2e/RunLogFile.h"
#include "tests/e2e/WindowRun.h"

namespace {

namespace fs = std::filesystem;

/// A window picture, rows from the top.
struct EarPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  [[nodiscard]] const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
  [[nodiscard]] float Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
  /// A pixel of the tools rather than of the ear: their light grey and
  /// white bodies, the laser's red beam and the red aiming line.
  [[nodiscard]] bool OfATool(int x, int y) const {
    const unsigned char* p = At(x, y);
    const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
    return (spread < 30 && Luma(x, y) > 80) || (p[0] > 180 && p[1] < 110);
  }
  /// Mean luma of the pixels between radii `inner` and `outer` of (cx, cy).
  [[nodiscard]] float MeanLuma(int cx, int cy, int inner, int outer) const {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, cy - outer); y < std::min(height, cy + outer); ++y)
      for (int x = std::max(0, cx - outer); x < std::min(width, cx + outer); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 < inner * inner || d2 >= outer * outer) continue;
        sum += Luma(x, y);
        ++n;
      }
    return n > 0 ? static_cast<float>(sum / n) : 0.0f;
  }
  /// How much darker the darkest 10-pixel ring around (cx, cy) with a
  /// radius in [from, to) is than both rings 20 pixels inside and outside
  /// it: the shadowed rim of the canal's opening.
  [[nodiscard]] float RimDepth(int cx, int cy, int from, int to) const {
    float best = 0;
    for (int r = from; r < to; r += 2) {
      const float rim = MeanLuma(cx, cy, r, r + 10);
      best = std::max(best, std::min(MeanLuma(cx, cy, r - 20, r - 10), MeanLuma(cx, cy, r + 20, r + 30)) - rim);
    }
    return best;
  }
  /// The share of the ear's pixels (the tools' left out) within `radius` of
  /// (cx, cy) that lie on an edge: their luma differs by more than 20 from
  /// the ear pixel three to the right or below.
  [[nodiscard]] float EdgeShare(int cx, int cy, int radius) const {
    int edges = 0, n = 0;
    for (int y = std::max(0, cy - radius); y < std::min(height - 3, cy + radius); ++y)
      for (int x = std::max(0, cx - radius); x < std::min(width - 3, cx + radius); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) >= radius * radius) continue;
        if (OfATool(x, y) || OfATool(x + 3, y) || OfATool(x, y + 3)) continue;
        const float l = Luma(x, y);
        if (std::abs(l - Luma(x + 3, y)) > 20 || std::abs(l - Luma(x, y + 3)) > 20) ++edges;
        ++n;
      }
    return n > 0 ? static_cast<float>(edges) / static_cast<float>(n) : 0.0f;
  }
};

EarPicture LoadEarPicture(const std::string& path) {
  EarPicture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data == nullptr) return p;
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  stbi_image_free(data);
  return p;
}

struct GroupEar {
  const char* name;
  int savedStage;       ///< the saved stage number: the group's first ear is the next stage
  int skippedVipLevel;  ///< a level whose VIP offer counts as skipped already (0: none)
  const char* moment;   ///< second-ear or third-ear
};

// Light stage 14 (second of 13-14), dark stage 17 (second of 16-17),
// stage 40 (third of 38-40). Levels 13, 16 and 38 would offer a VIP
// customer first.
const GroupEar kGroupEars[] = {
    {"Stage14SecondEarLight", 12, 13, "second-ear"},
    {"Stage17SecondEarDark", 15, 16, "second-ear"},
    {"Stage40ThirdEar", 37, 38, "third-ear"},
};

TEST(GroupEarScreenshotTest, EveryLaterEarOfAGroupShowsItsCanalAndTargets) {
  const std::string bin = std::string(VELMORA_BINARY_DIR) + "/bin/";
  ASSERT_TRUE(fs::exists(bin + "velmora")) << "velmora is not built: " << bin + "velmora";
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing (package xvfb)";

  const fs::path root = fs::temp_directory_path() / ("velmora-group-ears-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const GroupEar& ear : kGroupEars) {
    SCOPED_TRACE(ear.name);
    const fs::path data = root / ear.name;
    fs::create_directories(data);
    const std::string prefs = "'" + bin + "velmora-prefs' --data-dir '" + data.string() + "' ";
    ASSERT_EQ(std::system((prefs + "set StageNum " + std::to_string(ear.savedStage) + " >/dev/null").c_str()), 0);
    if (ear.skippedVipLevel > 0) {
      ASSERT_EQ(
          std::system((prefs + "set VIPKeyPrefix_" + std::to_string(ear.skippedVipLevel) + " 2 >/dev/null").c_str()),
          0);
    }
    const fs::path shot = root / (std::string(ear.name) + ".png");
    const fs::path log = root / (std::string(ear.name) + ".log");
    const std::string command = std::string(e2etest::kWindowRunPrefix) + "'" + bin + "velmora' --data-dir '" +
                                data.string() + "' --autoplay 3 --seed 7 --screenshot '" + shot.string() +
                                "' --screenshot-at " + ear.moment + " >'" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << e2etest::ReadWholeFile(log) << e2elog::RunLogText(data);
    const EarPicture picture = LoadEarPicture(shot.string());
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The ear view's layout: the canal's opening is a disc of about 115
    // pixels' radius around (270, 520), in the middle of every tool's drag
    // rectangle, ringed by its shadowed rim; the targets lie inside it. (The
    // ears in view measure a rim 15 to 18 levels darker than around it, a
    // dense ear whose targets and tool cover much of the rim 5 to 6, and 3 to
    // 9 % of the ear's pixels inside on an edge; a plain wall of the room
    // under 3 levels and under 1 %, one flat colour 0 and 0.)
    constexpr int kCx = 270, kCy = 520;
    EXPECT_GE(picture.RimDepth(kCx, kCy, 80, 160), 3.5f) << "no canal opening where the ear view has it in " << shot;
    EXPECT_GE(picture.EdgeShare(kCx, kCy, 100), 0.01f) << "nothing in the canal in " << shot;
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
