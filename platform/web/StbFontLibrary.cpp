/*
 * Loads a regular and a bold font and uses them to measure and rasterise single lines of text.
 * Both paths decode UTF-8 with CodePoints and add up the same scaled advances and kerning, so a
 * rendered line fits the width LineWidth reports. RenderLine draws the glyphs into a coverage
 * bitmap with the top row first, thickens it if an outline is wanted and flips the rows on the way
 * out. Unless both fonts load, FaceFor gives null: widths are 0 and nothing is rendered.
 */
#include "platform/web/StbFontLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform::web {

// `info` points into `data`, so the bytes must stay unchanged and in place for as long as the face
// is used.
struct StbFontLibrary::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;

// Grows coverage by `radius` pixels all round (a round brush), the image
// by `radius` on every side.
desktop::TextBitmap Thicken(const desktop::TextBitmap& in, int radius) {
  desktop::TextBitmap out;
  out.width = in.width + 2 * radius;
  out.height = in.height + 2 * radius;
  out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  const int r2 = radius * radius;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const uint8_t a = in.alpha[static_cast<size_t>(y) * static_cast<size_t>(in.width) + static_cast<size_t>(x)];
      if (!a) continue;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          // The test keeps the brush round: radius 1 covers 5 pixels (a plus sign), radius 2
          // covers 13 of the 25 in its square.
          if (dx * dx + dy * dy > r2) continue;
          uint8_t& o = out.alpha[static_cast<size_t>(y + radius + dy) * static_cast<size_t>(out.width) +
                                 static_cast<size_t>(x + radius + dx)];
          // The strongest coverage wins where brushes overlap; adding them up would overflow the
          // byte and harden soft edges.
          o = std::max(o, a);
        }
    }
  return out;
}

}  // namespace

StbFontLibrary::StbFontLibrary(const std::string& regularPath, const std::string& boldPath) {
  const std::string paths[2] = {regularPath, boldPath};
  for (int i = 0; i < 2; ++i) {
    auto face = std::make_unique<Face>();
    std::ifstream in(paths[i], std::ios::binary);
    // The bytes must be loaded before stbtt_InitFont, which keeps a pointer to them.
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty() ||
        !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
      // One bad file stops the loading with ok_ still false, so even a regular face that did load
      // goes unused.
      error_ = "cannot read the font " + paths[i];
      return;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    faces_[i] = std::move(face);
  }
  ok_ = true;
}

// Defined here because unique_ptr needs the complete Face type to delete it, and the header only
// declares Face.
StbFontLibrary::~StbFontLibrary() = default;

const StbFontLibrary::Face* StbFontLibrary::FaceFor(bool bold) const {
  return ok_ ? faces_[bold ? 1 : 0].get() : nullptr;
}

std::vector<int> StbFontLibrary::CodePoints(std::string_view s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 has the top bits 110, so one
    // follows. A stray continuation byte gives -1 and is treated as malformed.
    int need = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    int cp = need == 0 ? c : need == 1 ? (c & 0x1f) : need == 2 ? (c & 0x0f) : (c & 0x07);
    // The last byte of the sequence must lie inside the text, which keeps the loop below from
    // reading past a cut-off end.
    bool good = need >= 0 && i + static_cast<size_t>(need) < s.size();
    for (int k = 1; good && k <= need; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xc0) != 0x80) good = false;
      // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, "é".
      cp = (cp << 6) | (n & 0x3f);
    }
    if (!good) {
      out.push_back(0xfffd);
      // Only the bad lead byte is skipped, so a normal character standing where a continuation was
      // due is still read on its own.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(need) + 1;
  }
  return out;
}

float StbFontLibrary::LineWidth(std::string_view utf8, float fontSize, bool bold) const {
  const Face* face = FaceFor(bold);
  if (!face || utf8.empty()) return 0;
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, fontSize);
  const std::vector<int> cps = CodePoints(utf8);
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, cps[i], &advance, &lsb);
    width += static_cast<float>(advance) * scale;
    // Kerning belongs to a pair, so the last character adds none. RenderLine moves its pen by the
    // same rule; a change here must be made there too.
    if (i + 1 < cps.size())
      width += static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, cps[i], cps[i + 1])) * scale;
  }
  return width;
}

float StbFontLibrary::LineHeight(float fontSize, bool bold) const {
  const Face* face = FaceFor(bold);
  // Without fonts the layout still gets a usable height: size 20 gives 24.
  if (!face) return fontSize * 1.2f;
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, fontSize);
  // The font's descent is negative below the baseline, so subtracting it adds to the height.
  return static_cast<float>(face->ascent - face->descent + face->lineGap) * scale;
}

bool StbFontLibrary::RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline,
                                desktop::TextBitmap* out) const {
  const Face* face = FaceFor(bold);
  if (!face || utf8.empty()) return false;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
  const int ascent = static_cast<int>(std::ceil(static_cast<float>(face->ascent) * scale));
  const int descent = static_cast<int>(std::floor(static_cast<float>(face->descent) * scale));
  const std::vector<int> cps = CodePoints(utf8);
  desktop::TextBitmap line;
  // The two extra columns leave room for rounding and for glyphs that reach slightly past their
  // advance.
  line.width = static_cast<int>(std::ceil(LineWidth(utf8, static_cast<float>(pixelSize), bold))) + 2;
  line.height = ascent - descent;
  if (line.width <= 0 || line.height <= 0) return false;
  line.alpha.assign(static_cast<size_t>(line.width) * static_cast<size_t>(line.height), 0);
  std::vector<unsigned char> glyph;
  float pen = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, cps[i], &advance, &lsb);
    // The glyph is rasterised at the pen's fraction and placed at its whole part: a pen at 10.3
    // draws with shift 0.3 from column 10. This keeps the spacing even at small sizes.
    const float shift = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&face->info, cps[i], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
      stbtt_MakeCodepointBitmapSubpixel(&face->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cps[i]);
      const int left = static_cast<int>(std::floor(pen)) + x0;
      // y0 is measured from the baseline and is negative above it: ascent 15 and y0 -11 put the
      // glyph's first row at 4.
      const int top = ascent + y0;  // rows from the top
      for (int y = 0; y < gh; ++y) {
        const int ty = top + y;
        // Parts of a glyph outside the line are clipped, here by row and below by column, as some
        // glyphs reach beyond their font's metrics.
        if (ty < 0 || ty >= line.height) continue;
        for (int x = 0; x < gw; ++x) {
          const int tx = left + x;
          if (tx < 0 || tx >= line.width) continue;
          uint8_t& o = line.alpha[static_cast<size_t>(ty) * static_cast<size_t>(line.width) + static_cast<size_t>(tx)];
          // Neighbouring glyph boxes can overlap; taking the maximum keeps the empty corner of one
          // from erasing the other.
          o = std::max<uint8_t>(o, glyph[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)]);
        }
      }
    }
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < cps.size())
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, cps[i], cps[i + 1])) * scale;
  }
  // The outline comes after all glyphs are drawn, so neighbours thicken as one shape. The output
  // grows by `outline` on each side, which the caller has to allow for when placing it.
  if (outline > 0) line = Thicken(line, outline);
  // Rows bottom first, as the texture is read.
  out->width = line.width;
  out->height = line.height;
  out->alpha.resize(line.alpha.size());
  const auto w = static_cast<size_t>(line.width);
  // Row y goes to height - 1 - y: with three rows, 0, 1, 2 land in 2, 1, 0.
  for (int y = 0; y < line.height; ++y)
    std::copy_n(line.alpha.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * w), w,
                out->alpha.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(line.height - 1 - y) * w));
  return true;
}

}  // namespace platform::web
