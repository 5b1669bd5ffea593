#pragma once
// RoomScreenKit: the widgets of the room screens (skin settings, skin
// upgrade, room view, room-item button) — flat pictures and labels, tap
// areas, buttons flush against a side of the screen, the pulsing hand, coin
// prices and "AD" badges. Positions and sizes are canvas units of the
// 540 × 960 reference screen.
#include <functional>
#include <string>

#include "engine/core/WeakCall.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/ui/Palette.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Velmora::RoomScreenKit {

inline constexpr engine::Color kPanel{0.98f, 0.99f, 0.99f, 0.96f};
inline constexpr engine::Color kClear{1, 1, 1, 0};
inline constexpr engine::Color kDim{0.62f, 0.66f, 0.70f, 1};

/// A UI element anchored at one point of its parent, its centre at `pos`
/// from that point.
engine::RectTransform& Element(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                               engine::Vector2 pos, engine::Vector2 size);
/// An element filling its parent.
engine::RectTransform& Fill(const std::string& name, engine::Transform& parent);
/// An image on `rect`; `taps` makes it catch taps.
engine::Image& Picture(engine::RectTransform& rect, engine::Color color, const char* sprite = "rounded",
                       bool taps = false);
/// An element with an image.
engine::Image& Box(const std::string& name, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 pos,
                   engine::Vector2 size, engine::Color color, const char* sprite = "rounded");
/// A label centred at `pos`.
engine::Text& Label(const std::string& name, engine::Transform& parent, const std::string& text, float fontSize,
                    engine::Vector2 pos, engine::Vector2 size, engine::Color color = Palette::White, bool bold = true);
/// Makes `rect` a tap area calling `action` (after the tap sound).
engine::Button& Tappable(engine::RectTransform& rect, std::function<void()> action);

/// A button that the screens put flush against a side of the screen: its
/// tap area reaches the edge, its face keeps `kEdgeMargin` clear of it so
/// that rounded screen corners and bezels do not cut it.
inline constexpr float kEdgeMargin = 16.0f;
struct EdgeButton {
  engine::RectTransform* rect = nullptr;  ///< the positioned tap area
  engine::Image* face = nullptr;
};
EdgeButton MakeEdgeButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                          engine::Vector2 pos, engine::Vector2 faceSize, engine::Color color);

/// A tap action calling `method` on `component` if it is still there.
template <class T, class Fn>
std::function<void()> Call(T& component, Fn method) {
  return engine::WeakCall(&component, method);
}

/// A small pulsing marker that points at what to tap.
engine::Transform& Hand(engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 pos);
/// Coin icon and price side by side; returns the price.
engine::Text& CoinPrice(engine::Transform& parent, const std::string& name, engine::Vector2 pos);
/// The "AD" badge of a choice that plays a rewarded ad.
engine::GameObject& AdBadge(engine::Transform& parent, const std::string& name, engine::Vector2 pos);

}  // namespace Velmora::RoomScreenKit
