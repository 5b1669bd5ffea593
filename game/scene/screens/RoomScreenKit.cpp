/*
 * Small factory functions from which the room screens are put together. Element and Fill create
 * the rectangles, Picture puts an image on one, and Box, Label and the composite widgets are built
 * on top of these. Images and labels ignore taps by default, and Tappable turns a rectangle into a
 * button, so decoration laid over a button does not swallow its taps. New objects belong to the
 * parent passed in; the returned references are only handles for further setup.
 */
#include "game/scene/screens/RoomScreenKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MySoundManager.h"

namespace Velmora::RoomScreenKit {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

engine::RectTransform& Element(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  // With both anchors on the same point the element does not stretch with its parent, so sizeDelta
  // is its actual size.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  return rect;
}

engine::RectTransform& Fill(const std::string& name, Transform& parent) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  // Stretching ties the element to its parent's edges, so it follows the parent's size and needs
  // none of its own.
  rect.Stretch();
  return rect;
}

engine::Image& Picture(engine::RectTransform& rect, Color color, const char* sprite, bool taps) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  image.raycastTarget = taps;
  return image;
}

engine::Image& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                   const char* sprite) {
  return Picture(Element(name, parent, anchor, pos, size), color, sprite);
}

engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, float fontSize, Vector2 pos,
                    Vector2 size, Color color, bool bold) {
  engine::RectTransform& rect = Element(name, parent, {0.5f, 0.5f}, pos, size);
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.raycastTarget = false;
  return label;
}

engine::Button& Tappable(engine::RectTransform& rect, std::function<void()> action) {
  GameObject& go = rect.gameObject();
  // A raycast needs a graphic to hit. A bare rectangle gets a fully transparent one, while an
  // existing picture is kept and merely made to catch taps. Call this once per rectangle, since
  // each call adds another Button.
  if (!go.GetComponent<engine::Graphic>())
    Picture(rect, kClear, "rect", true);
  else
    go.GetComponent<engine::Graphic>()->raycastTarget = true;
  auto& button = go.AddComponent<engine::Button>();
  button.onClick.AddListener([] { MySoundManager::PlayOnce(&MySoundManager::Tap); });
  button.onClick.AddListener(std::move(action));
  return button;
}

EdgeButton MakeEdgeButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 faceSize,
                          Color color) {
  // Only the width grows: a face 100 wide gets a tap area of 132, with 16 spare on either side.
  // Placed flush with the edge, the area still catches taps there while the face keeps its
  // distance.
  engine::RectTransform& rect = Element(name, parent, anchor, pos, {faceSize.x + 2 * kEdgeMargin, faceSize.y});
  // The transparent picture catches the taps and the face does not. No action is attached yet; the
  // caller passes the returned rect to Tappable, which reuses this picture.
  Picture(rect, kClear, "rect", true);
  return {&rect, &Box("Face", rect.transform(), {0.5f, 0.5f}, {0, 0}, faceSize, color)};
}

Transform& Hand(Transform& parent, Vector2 anchor, Vector2 pos) {
  // The star ignores taps, so it can lie over the very button it points at. The transform is
  // returned for the caller to animate.
  engine::Image& star = Box("Hand", parent, anchor, pos, {46, 46}, Palette::Sun, "star");
  return star.transform();
}

engine::Text& CoinPrice(Transform& parent, const std::string& name, Vector2 pos) {
  // The icon spans -61 to -27 and the price box -31 to 59 around `pos`, so the pair is about 120
  // wide and nearly centred on it.
  Box("CoinIcon", parent, {0.5f, 0.5f}, pos + Vector2(-44, 0), {34, 34}, Palette::Gold, "coin");
  return Label(name, parent, "0", 28, pos + Vector2(14, 0), {90, 36}, Palette::Ink);
}

GameObject& AdBadge(Transform& parent, const std::string& name, Vector2 pos) {
  engine::Image& badge = Box(name, parent, {0.5f, 0.5f}, pos, {96, 40}, Palette::Sun);
  Label("Text", badge.transform(), "AD", 26, {0, 0}, {90, 36}, Palette::Ink);
  // The text is a child of the badge, so switching the returned object on or off takes both along.
  return badge.gameObject();
}

}  // namespace Velmora::RoomScreenKit
