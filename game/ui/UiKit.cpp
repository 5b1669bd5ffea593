/*
 * Builds UI objects in layers: Node and Fill make a rectangle, AddImage and AddText put a graphic
 * on it, and the larger builders combine these into buttons, bars, badges and shades. Nothing is
 * kept between calls; the parts structs hand back pointers to what was just made, for the caller
 * to keep or adjust.
 */
#include "game/ui/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MySoundManager.h"
#include "game/ui/Palette.h"

namespace Velmora::UiKit {

engine::GameObject& Node(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  // With both anchors on one point, sizeDelta is the size itself; with anchors apart it would be
  // added to the stretched size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt.gameObject();
}

engine::GameObject& Fill(const std::string& name, engine::Transform& parent) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.Stretch();
  return rt.gameObject();
}

engine::Image& AddImage(engine::GameObject& go, engine::Color color, const std::string& sprite, float cornerRadius) {
  auto& image = go.AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  image.cornerRadius = cornerRadius;
  return image;
}

engine::Text& AddText(engine::GameObject& go, const std::string& text, float fontSize, engine::Color color, bool bold) {
  auto& label = go.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Labels lie over buttons, so they must let the tap through to the image beneath.
  label.raycastTarget = false;
  return label;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
                    engine::Color color, bool bold) {
  return AddText(Node(name, parent, anchor, position, size), text, fontSize, color, bold);
}

ButtonParts MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, const std::string& text, engine::Color color,
                       std::function<void()> onClick, float fontSize) {
  ButtonParts parts;
  engine::GameObject& go = Node(name, parent, anchor, position, size);
  parts.root = &go;
  // Just under half the height, so the ends are nearly round: a height of 80 gives a radius of 36,
  // where 40 would be a full half circle.
  parts.image = &AddImage(go, color, "rounded", size.y * 0.45f);
  parts.group = &go.AddComponent<engine::CanvasGroup>();
  parts.button = &go.AddComponent<engine::Button>();
  parts.button->targetGraphic = parts.image;
  // The tap sound has its own listener, so a button made with an empty onClick still clicks.
  parts.button->onClick.AddListener([] { MySoundManager::PlayOnce(&MySoundManager::Tap); });
  if (onClick) parts.button->onClick.AddListener(std::move(onClick));
  engine::GameObject& label = Fill("Label", go.transform());
  parts.label = &AddText(label, text, fontSize, Palette::White, true);
  parts.label->outline = true;
  parts.label->outlineColor = WithAlpha(Palette::Ink, 0.35f);
  return parts;
}

void AddAdBadge(engine::GameObject& button) {
  // Hangs over the top right corner: centred 14 left and 10 down, a 50 by 30 badge reaches 11 past
  // the right edge and 5 above the top.
  engine::GameObject& badge = Node("AdBadge", button.transform(), {1, 1}, {-14, -10}, {50, 30});
  AddImage(badge, Palette::Sun, "rounded", 12).raycastTarget = false;
  AddText(Fill("Text", badge.transform()), "AD", 18, Palette::Ink, true);
}

BarParts MakeBar(const std::string& name, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 position,
                 engine::Vector2 size, engine::Color track, engine::Color fill) {
  BarParts parts;
  engine::GameObject& go = Node(name, parent, anchor, position, size);
  parts.root = &go;
  parts.track = &AddImage(go, track, "rounded", size.y * 0.5f);
  parts.track->raycastTarget = false;
  engine::GameObject& f = Fill("Fill", go.transform());
  parts.fill = &AddImage(f, fill, "rounded", size.y * 0.5f);
  parts.fill->raycastTarget = false;
  // The fill object spans the whole track and only fillAmount changes what is seen, from 0 for
  // empty to 1 for full.
  parts.fill->fillMethod = engine::ImageFillMethod::Horizontal;
  parts.fill->fillAmount = 0.0f;
  return parts;
}

engine::Image& Shade(engine::GameObject& go, float alpha) {
  // raycastTarget is left alone here, unlike on bars and badges, because the shade has to catch
  // taps.
  return AddImage(go, WithAlpha(Palette::Ink, alpha), "rect", 0);
}

engine::GameObject& FullScreenPanel(const std::string& name, engine::Transform& parent, float alpha) {
  engine::GameObject& panel = Fill(name, parent);
  Shade(panel, alpha);
  return panel;
}

engine::Color WithAlpha(engine::Color c, float a) {
  // c is a copy, so shared colours such as Palette::Ink stay unchanged.
  c.a = a;
  return c;
}

}  // namespace Velmora::UiKit
