/*
 * Finds where link texts fall in a laid-out label and covers each piece with a coloured, tappable
 * child object. SetText stores the links and the text, then Rebuild replaces the overlays with one
 * for each segment that FindSegments returns. LateUpdate runs Rebuild again when the rect's size
 * is no longer the one last built for. A tap hands the link's index to Click, which looks it up in
 * links_, so the overlays must always match the current list.
 */
#include "sdk/services/DialogLinkLabel.h"

#include <algorithm>

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tidekit::UI {
namespace {

// Points into a TextLayout, which must outlive it; FindSegments keeps the layout in a local for
// that reason.
struct PlacedLine {
  size_t begin = 0;  ///< byte offset of the line in the whole text
  const engine::TextLine* line = nullptr;
};

// The lines of a layout are the text's pieces in order, less the breaking
// white space, so each is found after the one before.
std::vector<PlacedLine> PlaceLines(const std::string& text, const engine::TextLayout& layout) {
  std::vector<PlacedLine> placed;
  size_t cursor = 0;
  for (const auto& line : layout.lines) {
    // For "one two" broken at the space, "one" is at 0 and the search from 3 finds "two" at 4. An
    // empty line takes the cursor's place.
    size_t at = line.text.empty() ? cursor : text.find(line.text, cursor);
    if (at == std::string::npos) break;
    placed.push_back({at, &line});
    cursor = at + line.text.size();
  }
  return placed;
}

}  // namespace

std::vector<DialogLinkLabel::Segment> DialogLinkLabel::FindSegments(const engine::Text& label,
                                                                    const std::vector<Link>& links) {
  std::vector<Segment> segments;
  const engine::TextLayout layout = label.Layout();
  const std::vector<PlacedLine> lines = PlaceLines(label.text, layout);
  const engine::TextMeasurer& measure = engine::Text::Measurer();
  for (size_t li = 0; li < links.size(); ++li) {
    const std::string& pattern = links[li].text;
    // An empty pattern would match without moving on, and the loop below would never end.
    if (pattern.empty()) continue;
    for (size_t at = label.text.find(pattern); at != std::string::npos;
         at = label.text.find(pattern, at + pattern.size())) {
      const size_t end = at + pattern.size();
      for (const PlacedLine& pl : lines) {
        const size_t lineEnd = pl.begin + pl.line->text.size();
        const size_t from = std::max(at, pl.begin), to = std::min(end, lineEnd);
        if (from >= to) continue;
        const std::string before = pl.line->text.substr(0, from - pl.begin);
        const std::string piece = pl.line->text.substr(from - pl.begin, to - from);
        const float x = pl.line->position.x + measure.LineWidth(before, label.fontSize, label.bold);
        const float w = measure.LineWidth(piece, label.fontSize, label.bold);
        segments.push_back({li, piece, engine::Rect{x, pl.line->position.y, w, layout.lineHeight}});
      }
    }
  }
  return segments;
}

void DialogLinkLabel::SetText(const std::string& text, std::vector<Link> links) {
  links_ = std::move(links);
  if (auto* l = label.get()) l->text = text;
  Rebuild();
}

void DialogLinkLabel::Click(size_t index) const {
  if (index < links_.size() && links_[index].onClick) links_[index].onClick();
}

void DialogLinkLabel::LateUpdate() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  // Without a label, Rebuild returns before storing the size, so it is tried again on the next
  // frame.
  if (rect && rect->size() != builtSize_) Rebuild();
}

void DialogLinkLabel::Rebuild() {
  using namespace engine;
  for (auto& o : overlays_)
    if (auto* go = o.get()) Destroy(go);
  // Cleared before the early return, so a missing label leaves no old segments behind.
  overlays_.clear();
  segments_.clear();
  auto* text = label.get();
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!text || !rect) return;
  builtSize_ = rect->size();
  segments_ = FindSegments(*text, links_);
  for (const Segment& s : segments_) {
    auto& go = GameObject::Create("Link", &transform());
    auto& r = go.AddComponent<RectTransform>();
    // Segment boxes are measured from the label's pivot, so the overlay is anchored there, with
    // its own pivot at its lower left corner.
    r.anchorMin = r.anchorMax = rect->pivot;
    r.pivot = {0, 0};
    r.anchoredPosition = {s.box.x, s.box.y};
    r.sizeDelta = {s.box.width, s.box.height};
    auto& overlay = go.AddComponent<Text>();
    overlay.text = s.text;
    overlay.fontSize = text->fontSize;
    overlay.bold = text->bold;
    overlay.lineSpacing = text->lineSpacing;
    // The piece is already a single line and must not break again in a box of its own width.
    overlay.wrap = false;
    overlay.alignment = TextAnchor::LowerLeft;
    overlay.color = linkColor;
    auto& button = go.AddComponent<Button>();
    button.transition = ButtonTransition::None;
    // Captures the index, not the segment, because segments_ is emptied by the next Rebuild.
    button.onClick.AddListener(engine::WeakCall(this, [index = s.link](DialogLinkLabel& l) { l.Click(index); }));
    overlays_.emplace_back(&go);
  }
}

}  // namespace Tidekit::UI
