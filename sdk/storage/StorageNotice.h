#pragma once
// StorageNotice: the banner that tells the player their progress is not
// being kept (the data directory cannot be written). A strip at the top of
// the screen, above the game and the SDK's dialogs, that takes no touches
// and goes away by itself after a few seconds of real time; it is kept
// across scene loads. ObjectStorage raises it once per run of failures.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace Tidekit::Storage {

class StorageNotice final : public engine::Behaviour {
 public:
  static constexpr std::string_view ObjectName = "StorageNotice";
  static constexpr float ShowSeconds = 8.0f;

  /// Shows `message` (makes the banner on first use); nothing without an engine.
  static void Show(const std::string& message);
  /// The banner, when one has been made and not destroyed.
  [[nodiscard]] static StorageNotice* Find();

  [[nodiscard]] bool Showing() const;
  [[nodiscard]] const std::string& message() const;

  void Update() override;

 private:
  static StorageNotice& Build();

  engine::Ref<engine::Text> label_;
  float secondsLeft_ = 0;
};

}  // namespace Tidekit::Storage
