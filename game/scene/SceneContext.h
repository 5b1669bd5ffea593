#pragma once
// SceneContext: what the builders of the game scene hand to one another.
//
// GameScene builds the scene "Game" by calling, in this order:
//   1. ClinicBuilder::Build   (room, chair, patient, ears, tray, lights,
//                              camera, sound sources, effect prefabs, managers)
//   2. StageBuilder::Build    (the stage manager and the stage objects this
//                              load can play; targets through TargetFactory)
//   3. ToolsBuilder::Build    (the tool controller and the six tools)
//   4. ScreensBuilder::Build  (the HUD and the reward screens)
//   5. RoomBuilder::Build     (the room and skin screens, the decorations)
// and then runs every wiring step added with AddWiring, in the order added,
// so a builder can set references to objects that a later builder makes.
// Everything runs inside the engine's deferred-Awake scope: fields set here
// are in place before any Awake.
//
// Each builder is a class with `static void Build(SceneContext&)` in its own
// game/scene/<Name>Builder.{h,cpp}. Objects that several builders share go
// into `objects` by name (see the names below); nobody edits another
// builder's types to share one.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/scene/GameScene.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Velmora {

class GameMaster;
class MyCamera;
class MyStageManager;

/// Layers of the game scene. The steering ray of the tool controller sees
/// only what is not on IgnoreRaycast: put tools and targets there, so that
/// the ray always lands on the drag surface.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;  // engine::kIgnoreRaycastLayer
inline constexpr int EarWall = 8;        // the canal walls' mesh colliders
inline constexpr int DragSurface = 9;    // the invisible steering surface
}  // namespace Layers

/// Where the ear canal lies in the world while the camera looks into it.
///
/// The ear camera (MyCamera's zoom end pose) looks down the canal. The
/// steering ray hits the drag surface, an invisible sheet facing the ear
/// camera at `DragSurfaceDistance` in front of it, in front of the canal
/// mouth, covering every drag rectangle; so the ray never reaches a wall.
/// A tool whose contact point starts at TipPoint(0.5, 0.25) (the start
/// cursor) stays at TipPoint(cursor) while it is dragged, since it moves by
/// the hit point's steps. Targets sit at TipPoint(u, v) plus a little depth,
/// with (u, v) inside the drag rectangle of the tool that removes them.
/// Screen fractions (u, v) count from the bottom-left, at 540 × 960.
struct EarLayout {
  static inline const engine::Vector3 CameraPosition{2.09f, 0.8629178f, -0.07642174f};
  static inline const engine::Vector3 CameraEuler{24.66f, 0.0f, 0.0f};
  static constexpr float CameraFieldOfView = 60.0f;
  static constexpr float ScreenWidth = 540.0f;
  static constexpr float ScreenHeight = 960.0f;
  /// Distance of the drag surface from the ear camera, along its view.
  static constexpr float DragSurfaceDistance = 3.5f;
  /// How far behind the drag surface a tool's contact point travels.
  static constexpr float TipDepth = 1.6f;
  /// The screen point the canal's axis passes through at tip depth.
  static constexpr float CanalCenterU = 0.52f;
  static constexpr float CanalCenterV = 0.43f;
  /// Canal mouth and far end: distance from the ear camera and radius.
  static constexpr float MouthDistance = 4.1f;
  static constexpr float MouthRadius = 1.9f;
  static constexpr float DeepDistance = 9.0f;
  static constexpr float DeepRadius = 1.15f;

  /// The ear camera's rotation and view direction.
  [[nodiscard]] static engine::Quaternion CameraRotation();
  [[nodiscard]] static engine::Vector3 Forward();
  /// The world point of the drag surface under screen fraction (u, v).
  [[nodiscard]] static engine::Vector3 SurfacePoint(float u, float v);
  /// Where a tool's contact point is when the cursor is at (u, v).
  [[nodiscard]] static engine::Vector3 TipPoint(float u, float v);
  /// World pose of the canal: its origin on the axis at the mouth, local +z
  /// down the canal (the ear's inner models are built in this frame).
  [[nodiscard]] static engine::Vector3 CanalOrigin();
  /// The screen fraction a world point shows at in the ear view.
  [[nodiscard]] static engine::Vector2 ScreenFraction(const engine::Vector3& world);
};

struct SceneContext {
  /// The run's choices for this load (GameScene::Register).
  GameSceneOptions options;
  // Filled by ClinicBuilder; read by everyone after it.
  engine::Ref<engine::Canvas> canvas;        ///< the main screen-space canvas (540 × 960 reference)
  engine::Ref<engine::GameObject> safeArea;  ///< the SafeArea object under the canvas; screens go here
  engine::Ref<GameMaster> gameMaster;
  engine::Ref<MyCamera> camera;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::GameObject> tray;
  // Filled by StageBuilder.
  engine::Ref<MyStageManager> stageManager;

  /// Objects shared between builders, by name. Names in use:
  ///  ClinicBuilder: "Room", "ClinicRoomItems" (the room's item object; ROOM
  ///    adds its items as children), "DentalChair", "Human", "EarWhite",
  ///    "EarBlack", "Tray", "KePoint", "PorokusoPoint", "CoinsOnTray",
  ///    "KatakusoOnTray", "DarkEarFilter", "MainLight", "DarkLight",
  ///    "PointLight", "MainCamera", "SoundManager", "DragSurface",
  ///    "Managers" (the root of the scene's manager objects).
  ///  StageBuilder: "StageManager".
  ///  Others add theirs ("Earpick", "UIManager", ...) and say so in their
  ///  builder's header.
  std::map<std::string, engine::Ref<engine::GameObject>> objects;

  void Add(const std::string& name, engine::GameObject& go) { objects[name] = &go; }
  /// The named object, or null when it is missing or gone.
  [[nodiscard]] engine::GameObject* Find(const std::string& name) const {
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second.get();
  }
  /// The named object; throws naming it when it is missing (a builder
  /// ran out of order).
  [[nodiscard]] engine::GameObject& Get(const std::string& name) const {
    if (engine::GameObject* go = Find(name)) return *go;
    throw std::runtime_error("SceneContext: no object named \"" + name + "\"");
  }

  /// A step run after every builder, in the order added.
  void AddWiring(std::function<void(SceneContext&)> step) { wirings.push_back(std::move(step)); }
  std::vector<std::function<void(SceneContext&)>> wirings;
};

}  // namespace Velmora
