#pragma once
// PimpleHitPoint: a pimple's counters. PimplePoint, which cures it, starts at
// 2 whatever the scene's hit point: every curable pimple takes two contacts.
namespace Velmora {

class PimpleHitPoint {
 public:
  static constexpr int DefaultHitPoint = 2;
  int HitPoint = DefaultHitPoint;
  int PimplePoint = DefaultHitPoint;

  [[nodiscard]] static PimpleHitPoint Create(int hitPoint) {
    PimpleHitPoint p;
    p.HitPoint = p.PimplePoint = hitPoint;
    return p;
  }
  void SetHitPoint(int hitPoint) { HitPoint = hitPoint; }
  void Damage() { HitPoint -= 1; }
  [[nodiscard]] bool IsZero() const { return HitPoint <= 0; }
  void Cure() { PimplePoint -= 1; }
  [[nodiscard]] bool IsCured() const { return PimplePoint <= 0; }
};

}  // namespace Velmora
