#pragma once
// IboHitPoint: a wart's two counters — the patient's patience (HitPoint,
// lowered by wrong tools) and the burns still needed (IboPoint, always
// three at the start).
namespace Velmora {

class IboHitPoint {
 public:
  static constexpr int DefaultHitPoint = 3;
  int HitPoint = DefaultHitPoint;
  int IboPoint = DefaultHitPoint;

  [[nodiscard]] static IboHitPoint Create(int hitPoint) {
    IboHitPoint p;
    p.HitPoint = p.IboPoint = hitPoint;
    return p;
  }
  void SetHitPoint(int hitPoint) { HitPoint = hitPoint; }
  void Damage() { HitPoint -= 1; }
  void DamageTweezers() { HitPoint -= 2; }
  [[nodiscard]] bool IsZero() const { return HitPoint <= 0; }
  void Cure() { IboPoint -= 1; }
  [[nodiscard]] bool IsCured() const { return IboPoint <= 0; }
};

}  // namespace Velmora
