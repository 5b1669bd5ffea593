#pragma once
// RetryScreenBuilder: the screen of a failed stage — a card with a heart,
// "Ouch!" and the "Try again" button over a dimming shade.
namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class RetryUI;

class RetryScreenBuilder {
 public:
  /// The hidden "RetryUI" screen filling `screens`.
  static RetryUI& Build(engine::Transform& screens);
};

}  // namespace Velmora
