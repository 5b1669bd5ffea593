#pragma once
// Text: a label on the canvas. It lays its string out inside its rect —
// wrapping at spaces (and inside over-long words) when `wrap` is set,
// aligned by `alignment` — through the current TextMeasurer. The desktop
// installs one that measures with the real font; headless runs use
// MonospaceTextMeasurer's fixed proportions, so layouts are repeatable.
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class VerticalWrapMode { Truncate, Overflow };

/// Measures single lines of text in canvas units at a font size.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// Advance width of one line of UTF-8 text.
  [[nodiscard]] virtual float LineWidth(std::string_view utf8, float fontSize, bool bold) const = 0;
  /// Distance between baselines at line spacing 1.
  [[nodiscard]] virtual float LineHeight(float fontSize, bool bold) const = 0;
};

/// Every code point 0.55 em wide (0.6 bold); lines 1.2 em apart.
class MonospaceTextMeasurer final : public TextMeasurer {
 public:
  [[nodiscard]] float LineWidth(std::string_view utf8, float fontSize, bool bold) const override;
  [[nodiscard]] float LineHeight(float fontSize, bool bold) const override;
};

/// Number of code points in a UTF-8 string (bad bytes count as one each).
[[nodiscard]] size_t Utf8Length(std::string_view utf8);

struct TextLine {
  std::string text;
  Vector2 position{0};  ///< left end of the line's box bottom, in the rect's space
  float width = 0;
};
struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  Vector2 size{0};  ///< of the laid-out block
};

class Text : public Graphic {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

  std::string text;
  float fontSize = 28.0f;  ///< canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float lineSpacing = 1.0f;
  bool bold = false;
  bool wrap = true;  ///< false: lines run past the rect's sides
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  /// Optional outline the renderer draws round the glyphs.
  bool outline = false;
  Color outlineColor = Color::Black();

  /// Lays the text out in `rect` (the element's own rect when omitted).
  [[nodiscard]] TextLayout Layout(const Rect& rect) const;
  [[nodiscard]] TextLayout Layout() const;
  /// Width of the longest line without wrapping, and the height of all lines.
  [[nodiscard]] float preferredWidth() const;
  [[nodiscard]] float preferredHeight() const;

  /// The measurer in use (the desktop's, or the monospace default).
  [[nodiscard]] static const TextMeasurer& Measurer();
};

}  // namespace engine
