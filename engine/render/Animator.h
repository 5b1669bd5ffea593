#pragma once
// Animator: plays named states (an animation controller without skeletons).
// Each state carries a procedural motion — idle breathing, wriggle, walk,
// thumbs up, ... — and a length; the animator advances the state's
// normalized time by the frame's delta times `speed` and exposes the motion
// as a pose offset that the renderer applies to what is drawn below the
// animator's object. The object's Transform itself never moves, so
// colliders and game logic see the authored pose.
//
// Parameters (triggers, bools, floats, integers) are stored as in a
// controller; transitions from any state fire on a trigger or when a bool
// becomes true.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ProceduralMotion {
  None,
  Idle,      ///< slow breathing scale
  Wriggle,   ///< quick side-to-side twist (worms, a patient in pain)
  Walk,      ///< bobbing with a waddle (spiders)
  ThumbsUp,  ///< a happy hop and lean back
  Nod,       ///< tilt forward and back
  Shake,     ///< small fast jitter
  Bounce,    ///< up-down hop
  Spin,      ///< full turn about y per cycle
  Pulse,     ///< scale up and down
  Smile,     ///< a small widen (faces)
  Painful,   ///< squeeze and tremble (faces)
};

struct AnimatorPose {
  Vector3 position{0};  ///< local offset
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  [[nodiscard]] Matrix4x4 matrix() const { return math::TRS(position, rotation, scale); }
};

/// The pose of `motion` at `normalizedTime` (cycles), times `weight` (0 no
/// motion .. 1 full); `amplitude` scales distances in the object's units.
[[nodiscard]] AnimatorPose EvaluateMotion(ProceduralMotion motion, float normalizedTime, float amplitude = 1.0f);

struct AnimatorState {
  std::string name;
  ProceduralMotion motion = ProceduralMotion::None;
  float length = 1.0f;  ///< seconds per cycle at speed 1
  bool loop = true;     ///< a one-shot state holds its last pose
  float amplitude = 1.0f;
  /// When set, a finished one-shot state moves on to this state.
  std::string next;
};

class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  bool useUnscaledTime = false;
  /// Entered when the animator first enables or first advances with states
  /// (the first added state when empty or unknown).
  std::string defaultState;

  AnimatorState& AddState(std::string name, ProceduralMotion motion, float length = 1.0f, bool loop = true);
  [[nodiscard]] bool HasState(std::string_view name) const;
  [[nodiscard]] const std::vector<AnimatorState>& states() const { return states_; }

  /// Jumps to `state` at `normalizedTime`. An unknown state logs a warning
  /// and keeps the current one.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  /// Same as Play here (no blending); kept for call sites that cross-fade.
  void CrossFade(std::string_view state, float fadeSeconds) { Play(state); }

  [[nodiscard]] const std::string& currentStateName() const { return current_; }
  [[nodiscard]] bool IsInState(std::string_view name) const { return current_ == name; }
  /// Cycles played in the current state (1.0 = one full length).
  [[nodiscard]] float normalizedTime() const { return normalizedTime_; }

  // Parameters.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  [[nodiscard]] bool GetBool(const std::string& name) const;
  [[nodiscard]] float GetFloat(const std::string& name) const;
  [[nodiscard]] int GetInteger(const std::string& name) const;
  [[nodiscard]] bool IsTriggerSet(const std::string& name) const;
  /// From any state: go to `state` when trigger `parameter` is set (it is
  /// consumed) or when bool `parameter` turns true.
  void AddTransition(std::string parameter, std::string state);

  /// The motion offset of the current state now (identity when none).
  [[nodiscard]] AnimatorPose pose() const;

  /// Advances by `seconds` of animation time (before `speed`). The frame
  /// loop calls this from Update; tests may call it directly.
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;

 private:
  const AnimatorState* Find(std::string_view name) const;
  void CheckTransitions();
  void EnterDefaultState();

  std::vector<AnimatorState> states_;
  std::string current_;
  float normalizedTime_ = 0;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, bool> triggers_;
  struct Transition {
    std::string parameter, state;
  };
  std::vector<Transition> transitions_;
};

}  // namespace engine
