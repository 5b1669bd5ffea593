#pragma once
// DummyAds: the screen that stands in for full-screen ads in development
// builds — a full-screen panel with a label ("Dummy Rewarded Ad") and a close
// button. It lives across scenes; the close button hands the ad back to the
// ad manager, which closes it as the SDK would.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace Tidekit::Ads {

class DummyAds final : public engine::Behaviour {
 public:
  enum class AdType { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
  static constexpr const char* PrefabName = "TidekitDummyAds";

  AdType type = AdType::Interstitial;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Button> closeButton;

  /// Shows the screen for `adType` with the label "Dummy {type} Ad".
  void Show(AdType adType);
  void Hide();
  /// Hides only while showing `adType`.
  void Hide(AdType adType);
  [[nodiscard]] bool IsShown() const;
  [[nodiscard]] const std::string& labelText() const { return labelText_; }
  /// Bound to the close button: hands the shown ad back to the ad manager,
  /// once per showing.
  void OnClickClose();

  void Start() override;

  /// Registers the screen's prefab (a canvas with panel, label and close
  /// button) with the current engine.
  static void RegisterPrefab();
  static engine::GameObject& Build(engine::Transform* parent);

 private:
  std::string labelText_;
  bool shown_ = false;
  bool closing_ = false;
};

[[nodiscard]] std::string_view ToString(DummyAds::AdType type);

}  // namespace Tidekit::Ads
