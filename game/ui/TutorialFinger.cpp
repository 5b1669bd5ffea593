/*
 * Advances an angle each frame and maps it to a position, while a token ties each timed hide to
 * the Show that asked for it.
 */
#include "game/ui/TutorialFinger.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Velmora {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
}  // namespace

void TutorialFinger::Start() {
  rad = kTwoPi;
  // Measured from the scene's placement, before Update first moves the finger.
  if (finger && right) xRange = std::abs(right->localPosition().x - finger->localPosition().x);
  yRange = xRange / 2.0f;
}

engine::Vector3 TutorialFinger::PositionAt(float rad, float xRange, float yRange) {
  // The figure takes two turns of rad, one loop per side: with xRange 2, π gives x = 2 and 3π
  // gives x = -2. fmod keeps the sign, so a negative half is shifted up.
  const float half = std::fmod(rad / 2.0f, kTwoPi);
  const float s = (half < 0 ? half + kTwoPi : half) < kPi ? 1.0f : -1.0f;
  return {(1.0f - std::cos(rad)) * s * xRange / 2.0f, std::sin(rad) * yRange, 0.0f};
}

void TutorialFinger::Update() {
  if (!Enabled) {
    gameObject().SetActive(false);
    return;
  }
  rad += velocity * engine::Time::deltaTime();
  if (engine::Transform* f = finger.get()) f->set_localPosition(PositionAt(rad, xRange, yRange));
}

void TutorialFinger::Show() {
  ++showToken_;
  Enabled = true;
  gameObject().SetActive(true);
}

void TutorialFinger::Show(float showTime) {
  Show();
  // Copied after Show() has raised it: if this is 1, a later Show makes it 2 and this timer does
  // nothing.
  const int token = showToken_;
  engine::tween::DelayedCall(showTime,
                             engine::WeakCall(this,
                                              [token](TutorialFinger& f) {
                                                if (f.showToken_ == token) f.Hide();
                                              }),
                             engine::TimeMode::Real)
      .SetTarget(this);
}

void TutorialFinger::Hide() {
  ++showToken_;
  Enabled = false;
  gameObject().SetActive(false);
}

}  // namespace Velmora
