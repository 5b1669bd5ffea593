#pragma once
// ClinicBuilder: the clinic part of the game scene — the room and its
// furniture, the dental chair, the patient with its nine characters, the
// white and black ears with their lobes and both inner canals, the tray with
// its points and decorations, the lights, the camera with its two poses, the
// sound manager's sources, the effect prefabs, the game master and the
// scene's managers. Fills the SceneContext's canvas, safe area, game master,
// camera and tray, and the shared objects listed in SceneContext.h.
namespace Velmora {

struct SceneContext;

class ClinicBuilder {
 public:
  static void Build(SceneContext& context);
  /// The named materials of the clinic (skins, hair, wood, cloth, gold, ...);
  /// called by Build, idempotent.
  static void RegisterMaterials();
};

}  // namespace Velmora
