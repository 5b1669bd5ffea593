#pragma once
// TopDialogs: the SDK's dialog layer, drawn above every game screen and kept
// across scene loads. It holds a dimming background (with a full-screen
// button), a busy indicator, the pre-CMP dialog, an icon dialog (the maker's
// consent and the forced-update notice), the five-star rating dialog, and an
// alert box that stands in for the platform's native alerts where there are
// none. TopDialogsManager makes it from its prefab and forwards to it.
//
// Dialog texts come from the localization table: line breaks written as
// backslash-n, "{app_name}" replaced by the product name, no-break spaces
// for Asian languages; the terms and privacy link texts are clickable.
// Each show replaces the handlers of its button and clears the
// background's, so a tap outside a dialog does nothing (the rating dialog
// takes such a tap as a cancel).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tidekit::UI {

class DialogLinkLabel;
class NativeAlertDialog;
class RateStar;

/// Opens the maker's outside pages (the store services install these).
struct DialogLinks {
  std::function<void()> openTermsOfService;
  std::function<void()> openPrivacyPolicy;
  std::function<void()> openStorePage;
};

class TopDialogs final : public engine::Behaviour {
 public:
  static constexpr const char* PrefabName = "TidekitTopDialogs";
  static constexpr const char* KeyForTermsOfService = "tidekit.consent.terms";
  static constexpr const char* KeyForPrivacyPolicy = "tidekit.consent.pp";
  static constexpr const char* KeyForCmpDescription = "tidekit.consent.cmp.desc";
  static constexpr const char* KeyForCmpAccept = "tidekit.consent.cmp.accept";
  static constexpr const char* KeyForBaseDesc = "tidekit.consent.base.desc";
  static constexpr const char* KeyForBaseAccept = "tidekit.consent.base.accept";
  static constexpr const char* KeyForUpdateDescription = "tidekit.update.desc";
  static constexpr const char* KeyForUpdateButton = "tidekit.update.update";
  static constexpr const char* KeyForAttTitle = "tidekit.consent.preatt.title";
  static constexpr const char* KeyForAttDescription = "tidekit.consent.preatt.desc";
  static constexpr const char* KeyForAttContinue = "tidekit.consent.preatt.accept";
  static constexpr const char* KeyForRateTitle = "tidekit.rate.title";
  static constexpr int MinRateScore = 0;
  static constexpr int MaxRateScore = 5;
  static constexpr float ConsentDialogHeight = 900;
  static constexpr float UpdateDialogHeight = 600;

  // Fields, in the order the layer declares them.
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::Button> backgroundButton;
  engine::Ref<engine::GameObject> indicatior;
  engine::Color linkColor{0.1953125f, 0.39453125f, 0.7890625f, 1};
  engine::Ref<engine::RectTransform> iconDialog;
  engine::Ref<DialogLinkLabel> iconDialogDescriptionLabel;
  engine::Ref<engine::Button> iconDialogButton;
  engine::Ref<engine::Text> iconDialogButtonLabel;
  engine::Ref<engine::GameObject> preCMP;
  engine::Ref<DialogLinkLabel> preCMPDescriptionLabel;
  engine::Ref<engine::Button> preCMPButton;
  engine::Ref<engine::Text> preCMPButtonLabel;
  engine::Ref<engine::GameObject> rate;
  engine::Ref<engine::Text> rateTitleLabel;
  std::vector<engine::Ref<RateStar>> ratedStars;
  std::function<void()> done;
  std::function<void(int)> rated;
  engine::Ref<NativeAlertDialog> nativeAlert;

  void ShowIndicator();
  void HideIndicator();
  void HideAll();
  void ShowPreCMPDialog(std::function<void()> accepted);
  void ShowConsentDialog(std::function<void()> accepted);
  void ShowUpdateDialog();
  void ShowPreATTDialog(std::function<void()> accepted);
  void ShowATTDialog(std::function<void()> onDone);
  /// The native tracking dialogs' answers: call and clear the pending callback.
  void _OnCocentedPreATTDialog(const std::string& message);
  void _OnHidATTDialog(const std::string& message);
  void ShowRateDialog(std::function<void(int)> onRated, std::function<void()> canceled);
  /// Lights the stars up to `rate` (clamped into 0..5) and turns the rest off.
  void SetRateScore(int rate, bool animate);
  /// Hides the rating panel and reports `score` once.
  void HideRateDialog(int score);
  /// Wires the stars' pointer events to the score.
  void ConnectStars();

  /// The text of a dialog description key, ready to show.
  [[nodiscard]] static std::string DescriptionText(const std::string& key);
  /// The pre-tracking title ("{app_name}" replaced), kept for the platform's dialog.
  [[nodiscard]] const std::string& preATTTitle() const { return preAttTitle_; }
  [[nodiscard]] const std::string& preATTDescription() const { return preAttDescription_; }

  /// Installs the page openers the links and the update button use.
  static void SetLinks(DialogLinks links);
  [[nodiscard]] static const DialogLinks& Links();

  /// Registers the layer's prefab with the current engine.
  static void RegisterPrefab();
  static engine::GameObject& Build(engine::Transform* parent);

 private:
  void SetDescription(DialogLinkLabel* label, const std::string& key);
  void SetBackground(bool on);
  void ClearBackgroundButton();
  std::function<void()> canceled_;
  std::string preAttTitle_, preAttDescription_;
};

/// The busy indicator's spin.
class DialogIndicator final : public engine::Behaviour {
 public:
  float degreesPerSecond = 270;
  void Update() override;
};

}  // namespace Tidekit::UI
