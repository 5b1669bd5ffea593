#pragma once
// Porokuso: one flake of soft wax (tag "prokuso"). It settles onto the ear
// wall beneath it on its first frame; touched by the swab, or left as the
// last flake of its group, it goes to the swab's tip. The pieces named
// "prokuso", "prokuso.001" and "prokuso.003" vanish instead of sticking.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Velmora {

class CottonSwab;

class Porokuso : public engine::Behaviour {
 public:
  bool Initialized = false;
  bool _IsGet = false;
  /// Where the flakes go (set by the builder; else the controller's swab).
  engine::Ref<Velmora::CottonSwab> _CottonSwab;
  /// Layers the settling ray sees (the ear wall by default).
  int _WallLayerMask = ~0;

  /// Its renderer's first material is the game master's gold material.
  [[nodiscard]] bool IsGold() const;
  /// Its parent is the swab tip's collider object.
  [[nodiscard]] bool IsCottonSwabChild() const;

  void InitPosition();
  /// Not on the swab, and the only child of its parent.
  [[nodiscard]] bool CheckSoloKuso() const;
  void MoveToCottonSwab();

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  [[nodiscard]] Velmora::CottonSwab* Swab() const;
};

}  // namespace Velmora
