#pragma once
// LoadingScreenBuilder: the loading screen — a dimming shade with a turning
// ring and "Loading...", shown while remote configuration is fetched.
namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class LoadingUI;

class LoadingScreenBuilder {
 public:
  /// The hidden "LoadingUI" screen filling `screens`.
  static LoadingUI& Build(engine::Transform& screens);
};

}  // namespace Velmora
