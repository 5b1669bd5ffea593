// The bot's drags during play: which target the tool goes for, where the
// tool's contact point will be, and how the finger moves so that the tool
// reaches the target (around the warts, for a tool that hurts them), or, for
// the laser and the spray, turns toward it. The clumsy bot's drags onto a
// wart and off it again are here too.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/WartWay.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "game/core/StageScreenRate.h"
#include "game/tools/BaseBug.h"
#include "game/tools/BreakableWax.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Earpick.h"
#include "game/tools/EndParts.h"
#include "game/tools/Porokuso.h"

namespace Velmora::Autoplay {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kPathClearance = 0.45f;  // world units kept between a hurting tool and a wart
constexpr float kNearWart = 0.36f;       // closer than this, a wart would be touched too
constexpr float kMaxReachShift = 0.3f;   // how far beside a target the tool still touches it
constexpr double kGoalPatience = 8.0;    // seconds on one target before trying another

bool HurtsWarts(StageType type) { return type != StageType::Laser && type != StageType::Disinfect; }

// The world point a target is touched at: the centre of its first collider.
Vector3 TargetPoint(const GameObject& go) {
  if (auto* bug = go.GetComponent<BaseBug>()) return bug->CatchPosition();
  if (auto* c = go.GetComponentInChildren<engine::Collider>()) return c->bounds().center();
  return go.transform().position();
}

bool Catchable(const GameObject& go) {
  if (auto* bug = go.GetComponent<BaseBug>()) return !bug->NoTrigger;
  if (auto* wax = go.GetComponent<BreakableWax>()) return !wax->_IsGet;
  if (auto* flake = go.GetComponent<Porokuso>()) return !flake->_IsGet;
  return true;
}

float Signed(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

}  // namespace

/// What one frame's steering works from.
struct AutoplayBot::SteerFrame {
  engine::Camera* camera = nullptr;
  GameObject* tool = nullptr;
  GameObject* marker = nullptr;
  StageType type = StageType::None;
  /// The laser and the spray turn toward their targets instead of touching them.
  bool turning = false;
  std::vector<GameObject*> targets;  ///< what is left to touch
  std::vector<GameObject*> warts;    ///< what must not be touched
  Vector3 forward{0};                ///< the view direction
  Vector3 across{0};                 ///< the camera's right in the view plane
  Vector3 hitNow{0};                 ///< the marker's place now
  Vector3 contact{0};                ///< the tool's contact point after the coming frame
  Vector3 swabOrigin{0};             ///< the swab: where it will stand
  float swabReach = 0;               ///< the swab: from it to its tip; 0 for the other tools
  std::vector<Vector3> wartsAround;  ///< the warts in the view plane, relative to `contact`
  ScreenRect rect;                   ///< the drag rectangle, in rates of the screen
  float w = 0, h = 0;                ///< the screen, in pixels

  /// Whether the cursor can take the contact point to `q` (relative to it).
  [[nodiscard]] bool Reachable(const Vector3& q) const {
    const Vector3 s = camera->WorldToScreenPoint(hitNow + q);
    return s.x > rect.MinWidthRate * w + 4 && s.x < rect.MaxWidthRate * w - 4 && s.y > rect.MinHeightRate * h + 4 &&
           s.y < rect.MaxHeightRate * h - 4;
  }

  /// The way around the warts to `to`: with the full clearance if there is
  /// one, else passing closer.
  [[nodiscard]] std::optional<WartWay> WayTo(const Vector3& to) const {
    const Vector3 goal = OnPlane(to - contact, forward);
    auto reachable = [this](const Vector3& q) { return Reachable(q); };
    auto way = FindWartWay(wartsAround, goal, forward, glm::normalize(across), reachable, kPathClearance);
    return way ? way : FindWartWay(wartsAround, goal, forward, glm::normalize(across), reachable, kNearWart);
  }
};

void AutoplayBot::Steer(GameMaster& gm, Earpick& earpick) {
  Velmora::Stage* stage = gm.Stage();
  SteerFrame f;
  f.camera = earpick.mainCamera.get();
  f.tool = earpick.MoveObject.get();
  f.marker = earpick.RayHitPositionView.get();
  if (stage == nullptr || f.camera == nullptr || f.tool == nullptr || f.marker == nullptr) return;
  f.type = stage->StageType();
  CollectTouchables(*stage, f);
  if (f.targets.empty()) {
    Release();  // the clear check will end the step
    return;
  }
  // The drill's hit pauses the tool: a finger moved meanwhile would make it
  // jump by the whole way when the pause ends. Hold still.
  if (earpick.FrameStop > 0) return;
  LocateContact(earpick, f);
  GameObject* goal = ChooseGoal(f);
  if (goal == nullptr) return;
  const Vector2 cursor{earpick.MovePosition.x, earpick.MovePosition.y};
  const Vector2 wanted = f.turning ? TurnCursor(f, *goal, cursor) : DragCursor(f, *goal);
  DragFingerToward(wanted, cursor, f.rect);
}

void AutoplayBot::CollectTouchables(const Stage& stage, SteerFrame& f) {
  const std::vector<std::string_view> tags = TagsFor(f.type);
  const bool hurts = HurtsWarts(f.type);
  stage.gameObject().VisitTree(false, [&](const GameObject& go) {
    for (std::string_view tag : tags)
      if (go.CompareTag(tag) && Catchable(go)) f.targets.push_back(const_cast<GameObject*>(&go));
    if (hurts)
      if (auto* wart = go.GetComponent<EndParts>(); wart != nullptr && !wart->_IsGold)
        f.warts.push_back(const_cast<GameObject*>(&go));
  });
}

void AutoplayBot::LocateContact(const Earpick& earpick, SteerFrame& f) {
  const engine::Transform& tool = f.tool->transform();
  f.forward = f.camera->transform().forward();
  f.turning = f.type == StageType::Laser || f.type == StageType::Disinfect;
  // Where the tool's contact point will be after the coming frame if the
  // finger stays: the tool follows the marker one frame late, so the
  // marker's last step is still to come.
  f.hitNow = f.marker->transform().position();
  const bool lagging = glm::dot(earpick.RayHitPositionCache, earpick.RayHitPositionCache) > 0;
  Vector3 pending = lagging ? f.hitNow - earpick.RayHitPositionCache : Vector3(0);
  f.contact = tool.position() + OnPlane(pending, f.forward);
  // The swab stands in front of the steering surface and looks through the
  // marker; its tip lies further along that line. A new marker turns it at
  // once, so the tip swings before the swab has followed.
  if (f.type == StageType::Cotton)
    if (auto* swab = earpick.CottonSwab.get(); swab != nullptr && swab->_Collider) {
      pending.y -= 0.2f * pending.z;  // the swab's own step (Earpick::MoveTool)
      f.swabOrigin = tool.position() + pending;
      f.swabReach = glm::length(swab->_Collider->transform().position() - tool.position());
      const Vector3 look = f.hitNow - f.swabOrigin;
      f.contact = glm::dot(look, look) > 1e-8f ? f.swabOrigin + glm::normalize(look) * f.swabReach
                                               : swab->_Collider->transform().position();
    }
  for (GameObject* wart : f.warts)
    f.wartsAround.push_back(OnPlane(wart->transform().position() - f.contact, f.forward));
  f.rect = StageScreenRate::RatesFor(f.type);
  f.w = static_cast<float>(engine::Screen::width());
  f.h = static_cast<float>(engine::Screen::height());
  f.across = OnPlane(f.camera->transform().right(), f.forward);
}

// Keeps the goal while it is there; else the nearest one with a clear path.
GameObject* AutoplayBot::ChooseGoal(const SteerFrame& f) {
  GameObject* goal = goal_.get();
  if (goal != nullptr &&
      (std::find(f.targets.begin(), f.targets.end(), goal) == f.targets.end() || Now() - goalSince_ > kGoalPatience)) {
    if (Now() - goalSince_ > kGoalPatience) shunned_ = goal_;
    goal = nullptr;
  }
  if (goal != nullptr) return goal;
  // The nearest by the way around the warts; a target the warts close off
  // only when nothing else is left.
  float best = 1e9f;
  for (int pass = 0; pass < 2 && goal == nullptr; ++pass)
    for (GameObject* t : f.targets) {
      if (f.targets.size() > 1 && shunned_.get() == t) continue;
      const Vector3 p = TargetPoint(*t);
      float d = glm::length(OnPlane(p - f.contact, f.forward));
      if (!f.turning && !f.warts.empty()) {
        const auto way = f.WayTo(p);
        if (!way && pass == 0) continue;
        if (way) d = way->length;
      }
      if (d < best) best = d, goal = t;
    }
  goal_ = goal;
  goalSince_ = Now();
  return goal;
}

// The laser and the spray: the tool turns about its z by 90 degrees per unit
// of sideways movement of the hit point; the cursor aims the beam at the
// target.
Vector2 AutoplayBot::TurnCursor(const SteerFrame& f, const GameObject& goal, Vector2 cursor) {
  const engine::Transform& tool = f.tool->transform();
  const Vector3 aim = TargetPoint(goal);
  const engine::Quaternion frame = tool.parent() ? tool.parent()->rotation() : engine::math::Identity();
  const Vector3 local = glm::inverse(frame) * (aim - tool.position());
  const float wantAngle = std::atan2(local.x, -local.y) * engine::math::kRad2Deg;
  const float angle = Signed(tool.localEulerAngles().z);
  const Vector3 m = f.marker->transform().position();
  const float pxPerUnit =
      (f.camera->WorldToScreenPoint(m + Vector3(0.1f, 0, 0)).x - f.camera->WorldToScreenPoint(m).x) / 0.1f;
  const float turn = std::clamp(wantAngle, -89.0f, 89.0f) - angle;
  Vector2 wanted = cursor;
  if (std::abs(turn) > 1.0f) wanted.x = cursor.x + turn / 90.0f * pxPerUnit;
  return wanted;
}

// The tools that touch: the cursor's place that brings the contact point to
// the target, or to the first corner of the way around the warts.
Vector2 AutoplayBot::DragCursor(const SteerFrame& f, const GameObject& goal) {
  Vector3 aim = TargetPoint(goal);
  // A wart close to the target: touch the target from its far side.
  for (GameObject* wart : f.warts) {
    const Vector3 away = OnPlane(aim - wart->transform().position(), f.forward);
    const float d = glm::length(away);
    if (d < kNearWart && d > 1e-4f) aim += away / d * std::min(kNearWart - d, kMaxReachShift);
  }
  // Warts in the way: head for the first corner of the way around them.
  // (With no way at all the tool goes straight, and the patient feels it.)
  if (!f.warts.empty())
    if (const auto way = f.WayTo(aim)) aim = f.contact + way->corner;
  // The tool moves by the hit point's steps: the cursor's hit point must
  // move by what separates the tool's contact point from the target. The
  // swab's tip is where its line through the marker reaches: the marker
  // goes where the line from the swab to the target crosses the surface.
  Vector3 wantHit = f.hitNow + OnPlane(aim - f.contact, f.forward);
  if (f.swabReach > 0) {
    const float aimDepth = glm::dot(aim - f.swabOrigin, f.forward);
    if (aimDepth > 1e-3f)
      wantHit = f.swabOrigin + (aim - f.swabOrigin) * (glm::dot(f.hitNow - f.swabOrigin, f.forward) / aimDepth);
  }
  const Vector3 s = f.camera->WorldToScreenPoint(wantHit);
  return {s.x, s.y};
}

// The finger moves toward `wanted`, kept inside the drag rectangle, by at
// most one frame's drag step.
void AutoplayBot::DragFingerToward(Vector2 wanted, Vector2 cursor, const ScreenRect& rect) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  wanted.x = std::clamp(wanted.x, rect.MinWidthRate * w + 3, rect.MaxWidthRate * w - 3);
  wanted.y = std::clamp(wanted.y, rect.MinHeightRate * h + 3, rect.MaxHeightRate * h - 3);
  Vector2 delta = wanted - cursor;
  const float len = glm::length(delta);
  const float step = DragStep();
  if (len > step) delta *= step / len;
  if (len < 0.5f) delta = Vector2(0);
  MoveFinger(delta);
}

bool AutoplayBot::SteerClumsy(GameMaster& gm, Earpick& earpick) {
  constexpr float kOnWart = 0.08f;         // this close, the tool touches the wart
  constexpr float kOffWart = 0.7f;         // how far off it the tool goes between touches
  constexpr double kOffWartSeconds = 0.6;  // and for how long at least
  Velmora::Stage* stage = gm.Stage();
  engine::Camera* camera = earpick.mainCamera.get();
  GameObject* tool = earpick.MoveObject.get();
  GameObject* marker = earpick.RayHitPositionView.get();
  if (clumsyFailed_ || stage == nullptr || camera == nullptr || tool == nullptr || marker == nullptr) return false;
  const StageType type = stage->StageType();
  if (!HurtsWarts(type)) return false;
  Vector3 contact = tool->transform().position();
  if (type == StageType::Cotton)
    if (auto* swab = earpick.CottonSwab.get(); swab != nullptr && swab->_Collider)
      contact = swab->_Collider->transform().position();
  const Vector3 forward = camera->transform().forward();

  GameObject* wart = nullptr;
  float nearest = 1e9f;
  stage->gameObject().VisitTree(false, [&](const GameObject& go) {
    auto* parts = go.GetComponent<EndParts>();
    if (parts == nullptr || parts->_IsGold || !go.activeInHierarchy()) return;
    const float d = glm::length(OnPlane(TargetPoint(go) - contact, forward));
    if (d < nearest) nearest = d, wart = const_cast<GameObject*>(&go);
  });
  if (wart == nullptr) return false;
  const Vector3 wp = TargetPoint(*wart);
  if (!clumsyHomeSet_) {
    clumsyHome_ = contact;
    if (glm::length(OnPlane(contact - wp, forward)) < kOffWart)
      clumsyHome_ = wp + camera->transform().right() * kOffWart;
    clumsyHomeSet_ = true;
  }
  // Onto the wart; off it again; back once its shake is over: every fresh
  // touch costs the patient patience.
  if (!clumsyAway_ && nearest < kOnWart) clumsyAway_ = true, clumsySince_ = Now();
  if (clumsyAway_ && Now() - clumsySince_ > kOffWartSeconds && !wart->GetComponent<EndParts>()->NoTrigger)
    clumsyAway_ = false;
  const Vector3 aim = clumsyAway_ ? clumsyHome_ : wp;

  const Vector3 wantHit = marker->transform().position() + OnPlane(aim - contact, forward);
  const Vector3 s = camera->WorldToScreenPoint(wantHit);
  DragFingerToward({s.x, s.y}, {earpick.MovePosition.x, earpick.MovePosition.y}, StageScreenRate::RatesFor(type));
  return true;
}

}  // namespace Velmora::Autoplay
