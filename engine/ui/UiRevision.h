#pragma once
// UiComponentRevision: a counter that moves whenever a UI component that
// the UI frame reads (Canvas, CanvasGroup, Graphic, Button, RectTransform)
// is made or destroyed. The UI frame keeps the tree it walks, with each
// object's UI components found once, for as long as this counter and the
// hierarchy's revision stay where they were.
//
// The components carry a UiRevisionMark member, which moves the counter
// when they are made and when they go.
#include <cstdint>

namespace engine {

class UiComponentRevision {
 public:
  [[nodiscard]] static uint64_t Current() { return value_; }
  static void Bump() { ++value_; }

 private:
  static inline uint64_t value_ = 1;
};

struct UiRevisionMark {
  UiRevisionMark() { UiComponentRevision::Bump(); }
  UiRevisionMark(const UiRevisionMark& /*other*/) { UiComponentRevision::Bump(); }
  UiRevisionMark& operator=(const UiRevisionMark&) = default;
  ~UiRevisionMark() { UiComponentRevision::Bump(); }
};

}  // namespace engine
