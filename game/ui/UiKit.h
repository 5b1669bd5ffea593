#pragma once
// UiKit: the building blocks the screens are laid out with — panels,
// labels, buttons and fill bars on the engine's UI, in the game's colours.
// Positions and sizes are canvas units of the 540 × 960 reference screen.
#include <functional>
#include <string>

#include "engine/core/WeakCall.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Velmora::UiKit {

// Anchors of a node in its parent.
inline const engine::Vector2 kCenter{0.5f, 0.5f};
inline const engine::Vector2 kTop{0.5f, 1.0f};
inline const engine::Vector2 kBottom{0.5f, 0.0f};
inline const engine::Vector2 kTopLeft{0.0f, 1.0f};
inline const engine::Vector2 kTopRight{1.0f, 1.0f};

// The screens' neutral colours: the cards, the empty part of a gauge and
// the captions under the headlines.
inline const engine::Color kCard{1, 1, 1, 0.96f};
inline const engine::Color kTrack{0.86f, 0.89f, 0.92f, 1};
inline const engine::Color kMuted{0.55f, 0.60f, 0.66f, 1};

/// A UI object under `parent`, anchored at `anchor` (both anchors there),
/// its centre at `position` from that anchor, `size` big.
engine::GameObject& Node(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size);
/// A UI object that fills its parent.
engine::GameObject& Fill(const std::string& name, engine::Transform& parent);

/// An image on `go` ("rounded", "circle", "ring", "coin", "star", ...).
engine::Image& AddImage(engine::GameObject& go, engine::Color color, const std::string& sprite = "rounded",
                        float cornerRadius = 18.0f);
/// A centred label on `go`.
engine::Text& AddText(engine::GameObject& go, const std::string& text, float fontSize, engine::Color color,
                      bool bold = false);
/// A label object under `parent`.
engine::Text& Label(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
                    engine::Color color, bool bold = false);

/// A rounded button with a label and a canvas group (for fading): returns
/// the button's object; `onClick` runs on every tap.
struct ButtonParts {
  engine::GameObject* root = nullptr;
  engine::Button* button = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  engine::CanvasGroup* group = nullptr;
};
ButtonParts MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, const std::string& text, engine::Color color,
                       std::function<void()> onClick, float fontSize = 34.0f);
/// A small "AD" badge in a button's corner (the choice plays a rewarded ad).
void AddAdBadge(engine::GameObject& button);

/// A horizontal fill bar: a rounded track and a fill image over it.
struct BarParts {
  engine::GameObject* root = nullptr;
  engine::Image* track = nullptr;
  engine::Image* fill = nullptr;
};
BarParts MakeBar(const std::string& name, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 position,
                 engine::Vector2 size, engine::Color track, engine::Color fill);

/// A full-screen dimming shade on `go` that also keeps taps from the
/// screens below.
engine::Image& Shade(engine::GameObject& go, float alpha);
/// A panel named `name` that fills `parent` under a dimming shade of
/// `alpha`: the root of a screen that covers the ones below it.
engine::GameObject& FullScreenPanel(const std::string& name, engine::Transform& parent, float alpha);

/// A button action that calls `fn` on `component` if it is still there
/// when the button is tapped.
template <class T, class Fn>
std::function<void()> On(T& component, Fn fn) {
  return engine::WeakCall(&component, std::move(fn));
}

/// The same colour with another alpha.
[[nodiscard]] engine::Color WithAlpha(engine::Color c, float a);

}  // namespace Velmora::UiKit
