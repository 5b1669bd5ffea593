#pragma once
// CycleTimer: a countdown that fires once per cycle. The first Check of a new
// timer fires; a timer that reaches exactly 0 has not fired yet.
namespace Velmora {

class CycleTimer {
 public:
  CycleTimer() = default;
  explicit CycleTimer(float cycle) : cycle_(cycle) {}
  [[nodiscard]] static CycleTimer Create(float cycle) { return CycleTimer(cycle); }

  [[nodiscard]] float Cycle() const { return cycle_; }
  float Timer = 0;

  /// Timer -= time; when below 0, back to the full cycle and true.
  bool Check(float time);
  void Add(float time) { Timer -= time; }
  /// When below 0, back to the full cycle and true.
  bool IsCycle();

 private:
  float cycle_ = 0;
};

}  // namespace Velmora
