#pragma once
// SkinGetScreenBuilder: the reveal of a new clinic-room item — its title,
// the hint of the mode (a rewarded ad, or a gift) and the choice buttons.
namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class SkinGetUI;

class SkinGetScreenBuilder {
 public:
  /// The hidden "SkinGetUI" screen filling `screens`.
  static SkinGetUI& Build(engine::Transform& screens);

 private:
  static void BuildModeHints(SkinGetUI& skinGet, engine::Transform& root);
  static void BuildChoice(SkinGetUI& skinGet, engine::Transform& root);
};

}  // namespace Velmora
