// Every kind of tween through both of its painting paths: the fast path a
// started tween takes mid-loop, and the full path (forced here by an
// OnUpdate callback) that also paints every tween's first and last frame.
// A kind whose operations are missing or mixed up with another kind's
// (world with local, Euler with shortest-way rotation) lands elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

// What the tweens of one case write into: plain values, and a transform
// under a parent that is moved and turned, so world and local differ.
struct KindsScene {
  float number = 0;
  Vector3 vector{0};
  bool called = false;
  Transform* parent = nullptr;
  Transform* tr = nullptr;
};

struct KindsCase {
  const char* name;
  std::function<Tween(KindsScene&)> make;  // one second long
  std::function<Vector3(const KindsScene&)> read;
  std::optional<Vector3> half;  // none: only "has moved from the start"
  Vector3 end;
};

Vector3 KindsAxisX(const Quaternion& q) { return q * Vector3(1, 0, 0); }
Vector3 KindsTurnedZ(float degrees) { return KindsAxisX(math::Euler(Vector3(0, 0, degrees))); }

std::vector<KindsCase> AllKinds() {
  auto number = [](const KindsScene& s) { return Vector3(s.number, 0, 0); };
  auto world = [](const KindsScene& s) { return s.tr->position(); };
  auto local = [](const KindsScene& s) { return s.tr->localPosition(); };
  auto worldTurn = [](const KindsScene& s) { return KindsAxisX(s.tr->rotation()); };
  auto localTurn = [](const KindsScene& s) { return KindsAxisX(s.tr->localRotation()); };
  return {
      {"Float", [](KindsScene& s) { return tween::Float(0, 10, 1, [&s](float v) { s.number = v; }); }, number,
       Vector3(5, 0, 0), Vector3(10, 0, 0)},
      {"Int", [](KindsScene& s) { return tween::Int(0, 10, 1, [&s](int v) { s.number = static_cast<float>(v); }); },
       number, Vector3(5, 0, 0), Vector3(10, 0, 0)},
      {"Vector",
       [](KindsScene& s) {
         return tween::To([&s] { return s.vector; }, [&s](const Vector3& v) { s.vector = v; }, Vector3(2, 4, 6), 1);
       },
       [](const KindsScene& s) { return s.vector; }, Vector3(1, 2, 3), Vector3(2, 4, 6)},
      // The parent stands at (10, 0, 0), turned 90 degrees about z.
      {"Position",
       [](KindsScene& s) {
         return tween::Move(*s.tr, {20, 4, 0}, 1);
       },
       world, Vector3(15, 2, 0), Vector3(20, 4, 0)},
      {"LocalPosition",
       [](KindsScene& s) {
         return tween::LocalMove(*s.tr, {4, 0, 2}, 1);
       },
       local, Vector3(2, 0, 1), Vector3(4, 0, 2)},
      {"Rotation",
       [](KindsScene& s) {
         return tween::Rotate(*s.tr, {0, 0, 180}, 1);
       },
       worldTurn, KindsTurnedZ(135), KindsTurnedZ(180)},
      {"LocalRotation",
       [](KindsScene& s) {
         return tween::LocalRotate(*s.tr, {0, 0, 90}, 1);
       },
       localTurn, KindsTurnedZ(45), KindsTurnedZ(90)},
      // Beyond 360 the angle itself runs: 90 to 450 passes 270 half way.
      {"EulerRotation",
       [](KindsScene& s) {
         return tween::Rotate(*s.tr, {0, 0, 450}, 1, RotateMode::FastBeyond360);
       },
       worldTurn, KindsTurnedZ(270), KindsTurnedZ(90)},
      {"LocalEulerRotation",
       [](KindsScene& s) {
         return tween::LocalRotate(*s.tr, {0, 0, 360}, 1, RotateMode::FastBeyond360);
       },
       localTurn, KindsTurnedZ(180), KindsTurnedZ(0)},
      {"LocalScale", [](KindsScene& s) { return tween::Scale(*s.tr, 3.0f, 1); },
       [](const KindsScene& s) { return s.tr->localScale(); }, Vector3(2), Vector3(3)},
      {"Shake", [](KindsScene& s) { return tween::ShakePosition(*s.tr, 1, 1); }, local, std::nullopt, Vector3(0)},
      {"Path",
       [](KindsScene& s) {
         return tween::Path(*s.tr, {{20, 0, 0}, {30, 0, 0}}, 1);
       },
       world, Vector3(20, 0, 0), Vector3(30, 0, 0)},
      {"LocalPath",
       [](KindsScene& s) {
         return tween::LocalPath(*s.tr, {{0, 10, 0}, {0, 20, 0}}, 1);
       },
       local, Vector3(0, 10, 0), Vector3(0, 20, 0)},
      {"Call",
       [](KindsScene& s) {
         return tween::DelayedCall(
             1, [&s] { s.called = true; }, TimeMode::Scaled);
       },
       [](const KindsScene& s) { return Vector3(s.called ? 1.0f : 0.0f, 0, 0); }, Vector3(0), Vector3(1, 0, 0)},
      {"Sequence",
       [](KindsScene& s) -> Tween {
         return Sequence::Create().Append(
             tween::Float(0, 10, 1, [&s](float v) { s.number = v; }).SetEase(Ease::Linear));
       },
       number, Vector3(5, 0, 0), Vector3(10, 0, 0)},
  };
}

}  // namespace

TEST(TweenKinds, EveryKindPaintsHalfWayAndEndsAtItsEndOnBothPaths) {
  for (bool fullPath : {false, true}) {
    for (const KindsCase& c : AllKinds()) {
      SCOPED_TRACE(std::string(c.name) + (fullPath ? " (full path)" : " (fast path)"));
      TestHost host;
      host.set_frameDelta(0.1);
      KindsScene scene;
      scene.parent = &GameObject::Create("Parent").transform();
      scene.parent->set_localPosition({10, 0, 0});
      scene.parent->set_localRotation(math::Euler(Vector3(0, 0, 90)));
      scene.tr = &GameObject::Create("Moved").transform();
      scene.tr->SetParent(scene.parent, false);
      const Vector3 start = c.read(scene);

      Tween t = c.make(scene).SetEase(Ease::Linear);
      int updates = 0;
      if (fullPath) t.OnUpdate([&updates] { ++updates; });
      host.Step(5);
      if (c.half) {
        enginetest::ExpectNear(c.read(scene), *c.half, 1e-3f);
      } else {
        EXPECT_GT(glm::length(c.read(scene) - start), 0.1f);
      }
      host.Step(6);
      enginetest::ExpectNear(c.read(scene), c.end, 1e-3f);
      EXPECT_FALSE(t.IsActive());
      if (fullPath && std::string(c.name) != "Call") {
        EXPECT_GE(updates, 10);
      }
    }
  }
}
