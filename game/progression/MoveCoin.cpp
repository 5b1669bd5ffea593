#include "game/progression/MoveCoin.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MySoundManager.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {

// A uniformly drawn point on the unit sphere.
engine::Vector3 OnUnitSphere(engine::Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float a = random.Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// The anchored position that puts the element's pivot on `screen`.
engine::Vector2 AnchoredFor(engine::RectTransform& rt, engine::Vector2 screen) {
  const engine::Vector2 start = rt.anchoredPosition;
  const engine::Vector2 p0 = rt.screenPosition();
  rt.anchoredPosition = start + engine::Vector2(1, 0);
  const engine::Vector2 px = rt.screenPosition() - p0;
  rt.anchoredPosition = start + engine::Vector2(0, 1);
  const engine::Vector2 py = rt.screenPosition() - p0;
  rt.anchoredPosition = start;
  const float det = px.x * py.y - px.y * py.x;
  if (std::abs(det) < 1e-9f) return start;
  const engine::Vector2 d = screen - p0;
  // Solve d = u * px + v * py.
  const float u = (d.x * py.y - d.y * py.x) / det;
  const float v = (px.x * d.y - px.y * d.x) / det;
  return start + engine::Vector2(u, v);
}

}  // namespace

// The canvas is screen space: the coin travels on the screen, in canvas
// units, from where it is to the coin icon's place on the screen.
engine::Sequence MoveCoin::Move() {
  engine::Sequence seq = engine::Sequence::Create();
  engine::RectTransform* rt = _RectTransform.get();
  if (!rt) rt = gameObject().GetComponent<engine::RectTransform>();
  if (rt) {
    const engine::Vector3 burst = OnUnitSphere(engine::Engine::Current().random()) * BurstDistance;
    engine::Vector2 land = rt->anchoredPosition;
    if (engine::Transform* end = _MoveEndPositionObject.get()) {
      if (auto* endRect = end->gameObject().GetComponent<engine::RectTransform>())
        land = AnchoredFor(*rt, endRect->screenPosition());
    }
    seq.Append(engine::tween::AnchorPos(*rt, rt->anchoredPosition + engine::Vector2(burst.x, burst.y), BurstDuration));
    seq.Append(engine::tween::AnchorPos(*rt, land, FlyDuration));
  }
  seq.AppendCallback([land = engine::WeakCall(this, [](MoveCoin& c) { engine::Destroy(c.gameObject()); })] {
    screens::VibrateMedium();
    MySoundManager::PlayOnce(&MySoundManager::CoinLand);
    land();
  });
  seq.SetTarget(this);
  return seq;
}

}  // namespace Velmora
