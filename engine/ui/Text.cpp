/*
 * Breaks a string into lines and places them in a rect, with all widths coming from the current
 * TextMeasurer. Layout splits the text at newlines, hands each paragraph to Wrapper, which appends
 * to a shared list of lines, then aligns that list and drops what Truncate rules out.
 * preferredHeight goes through the same Layout, while preferredWidth measures the unwrapped lines
 * directly.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offsets of each code point's start, plus the end.
std::vector<size_t> CodePointStarts(std::string_view s) {
  std::vector<size_t> out;
  // The first byte counts as a start even if it is a continuation byte, so non-empty text begins
  // at offset 0. Bytes 61 C3 A9 give 0, 1 and the end, 3.
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i])) || out.empty()) out.push_back(i);
  out.push_back(s.size());
  return out;
}

struct Wrapper {
  const TextMeasurer& m;
  float fontSize;
  bool bold;
  float maxWidth;  // <= 0: no wrapping
  std::vector<std::string>& lines;

  float Width(std::string_view s) const { return m.LineWidth(s, fontSize, bold); }

  // Splits a word wider than the line into pieces that fit (one code point
  // at least per piece).
  void BreakLongWord(std::string_view word, std::string& line) {
    auto starts = CodePointStarts(word);
    size_t from = 0;
    for (size_t k = 1; k < starts.size(); ++k) {
      std::string_view piece = word.substr(starts[from], starts[k] - starts[from]);
      // The piece grows by one code point until it is too wide, then all but the last are emitted.
      // At 10 units each and a limit of 30, seven code points become 3, 3 and a remaining 1. The
      // second test stops an empty piece when a single code point is too wide.
      if (Width(piece) > maxWidth && k - 1 > from) {
        lines.emplace_back(word.substr(starts[from], starts[k - 1] - starts[from]));
        from = k - 1;
      }
    }
    // The tail stays in the open line, so the next word can still join it.
    line = std::string(word.substr(starts[from]));
  }

  void Paragraph(std::string_view text) {
    if (maxWidth <= 0) {
      lines.emplace_back(text);
      return;
    }
    std::string line;
    size_t i = 0;
    bool any = false;
    // With <=, empty text still makes one pass and yields one empty line, which keeps blank lines
    // their height; a trailing space is kept too.
    while (i <= text.size()) {
      size_t end = text.find(' ', i);
      if (end == std::string_view::npos) end = text.size();
      std::string_view word = text.substr(i, end - i);
      std::string candidate = any ? line + " " + std::string(word) : std::string(word);
      // `any` marks that a word has been taken, which an empty line can't show: after a leading
      // space the line is still empty, yet the next word needs its space.
      if (!any || Width(candidate) <= maxWidth) {
        line = std::move(candidate);
      } else {
        lines.push_back(line);
        line = std::string(word);
      }
      any = true;
      if (Width(line) > maxWidth) BreakLongWord(std::string(line), line);
      i = end + 1;
    }
    lines.push_back(line);
  }
};

}  // namespace

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

float MonospaceTextMeasurer::LineWidth(std::string_view utf8, float fontSize, bool bold) const {
  return static_cast<float>(Utf8Length(utf8)) * fontSize * (bold ? 0.6f : 0.55f);
}

float MonospaceTextMeasurer::LineHeight(float fontSize, bool bold) const { return fontSize * 1.2f; }

const TextMeasurer& Text::Measurer() {
  if (Engine* e = Engine::CurrentOrNull()) return e->events().textMeasurer();
  // Lets text be measured when no Engine exists.
  static const MonospaceTextMeasurer fallback;
  return fallback;
}

TextLayout Text::Layout() const {
  auto* rt = rectTransform();
  return Layout(rt ? rt->rect() : Rect{0, 0, 0, 0});
}

TextLayout Text::Layout(const Rect& rect) const {
  const TextMeasurer& m = Measurer();
  TextLayout out;
  out.lineHeight = m.LineHeight(fontSize, bold) * lineSpacing;
  std::vector<std::string> lines;
  // Wrapper reads a width of 0 or less as no wrapping, so the small floor keeps wrapping on in an
  // empty rect.
  Wrapper wrapper{m, fontSize, bold, wrap ? std::max(rect.width, 1e-3f) : 0.0f, lines};
  std::string_view all = text;
  size_t start = 0;
  while (true) {
    size_t nl = all.find('\n', start);
    wrapper.Paragraph(all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  float blockHeight = out.lineHeight * static_cast<float>(lines.size());
  float top;
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving row 1, column 2.
  int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
  if (row == 0) {
    top = rect.y + rect.height;
  } else if (row == 1) {
    // y points up, so the block's top is half its height above the middle. In a rect from 0 to
    // 100, two lines of 20 put top at 70 and the line bottoms at 50 and 30.
    top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
  } else {
    top = rect.y + blockHeight;
  }
  float widest = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = m.LineWidth(lines[i], fontSize, bold);
    float x = col == 0 ? rect.x : (col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w);
    float y = top - out.lineHeight * static_cast<float>(i + 1);
    // Truncate keeps only the lines that fit inside the rect.
    constexpr float kSlack = 0.01f;
    // Places come from the full line count, so dropping a line doesn't shift the others. Three
    // middle-aligned lines of 20 in a height of 50 span -5 to 55, and only the centre one stays.
    if (verticalOverflow == VerticalWrapMode::Truncate &&
        (y < rect.y - kSlack || y + out.lineHeight > rect.y + rect.height + kSlack))
      continue;
    widest = std::max(widest, w);
    out.lines.push_back({std::move(lines[i]), {x, y}, w});
  }
  out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
  return out;
}

float Text::preferredWidth() const {
  const TextMeasurer& m = Measurer();
  float widest = 0;
  std::string_view all = text;
  size_t start = 0;
  while (true) {
    size_t nl = all.find('\n', start);
    std::string_view line = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    widest = std::max(widest, m.LineWidth(line, fontSize, bold));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return widest;
}

float Text::preferredHeight() const {
  auto* rt = rectTransform();
  // Wraps at the element's current width; without a RectTransform the widest line sets the width,
  // so only newlines split the text.
  Rect r = rt ? rt->rect() : Rect{0, 0, preferredWidth(), 0};
  // Layout leaves out lines that miss the rect under Truncate, so the height is made huge to have
  // them counted.
  r.height = 1e9f;  // as tall as it needs
  Text const* self = this;
  TextLayout l = self->Layout(r);
  return l.lineHeight * static_cast<float>(l.lines.size());
}

}  // namespace engine
