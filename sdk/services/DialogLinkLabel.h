#pragma once
// DialogLinkLabel: a dialog's description with clickable links. Each
// occurrence of a link's text in the label is drawn over in the link colour
// and catches taps that open the link (a link broken over two lines is
// clickable on both). The link areas are laid out again when the text or
// the label's size changes.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Tidekit::UI {

class DialogLinkLabel final : public engine::Behaviour {
 public:
  struct Link {
    std::string text;
    std::function<void()> onClick;
  };
  /// One drawn piece of a link: its text on one line and its box in the
  /// label's own space (origin at the pivot).
  struct Segment {
    size_t link = 0;
    std::string text;
    engine::Rect box;
  };

  engine::Ref<engine::Text> label;
  engine::Color linkColor{0.1953125f, 0.39453125f, 0.7890625f, 1};

  /// Sets the label's text and its links (an empty link text is skipped).
  void SetText(const std::string& text, std::vector<Link> links);
  [[nodiscard]] const std::vector<Segment>& segments() const { return segments_; }
  /// Opens link `index` as a tap on it would.
  void Click(size_t index) const;

  /// Where the links fall in `label`'s current layout.
  [[nodiscard]] static std::vector<Segment> FindSegments(const engine::Text& label, const std::vector<Link>& links);

  void LateUpdate() override;

 private:
  void Rebuild();
  std::vector<Link> links_;
  std::vector<Segment> segments_;
  std::vector<engine::Ref<engine::GameObject>> overlays_;
  engine::Vector2 builtSize_{-1};
};

}  // namespace Tidekit::UI
