/*
 * Fills, shows and hides the dialogs of one shared layer and passes each answer to its caller. A
 * show method sets the texts, replaces the button's handlers, then turns on the background and its
 * panel. Pending answers wait in done, rated and canceled_, and are moved out before being called,
 * so each is given at most once and may open another dialog. The page openers are shared by all
 * layers and looked up at the moment of a tap.
 */
#include "sdk/services/DialogLayer.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/services/DialogLinkLabel.h"
#include "sdk/services/LocalizationManager.h"
#include "sdk/services/NativeAlertDialog.h"
#include "sdk/services/RatingStars.h"

namespace Tidekit::UI {
namespace {

DialogLinks& LinkOpeners() {
  static DialogLinks links;
  return links;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches at every
// position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (auto* go = ref.get()) go->SetActive(on);
}

// Captures which opener to use, not its current value, so openers installed after a dialog is
// shown still take effect. The text is kept as a bare pointer and must outlive the handler, as a
// literal does.
std::function<void()> OpenOrWarn(std::function<void()> DialogLinks::*opener, const char* what) {
  return [opener, what] {
    if (const auto& open = LinkOpeners().*opener)
      open();
    else
      engine::Log::Warning(std::string("TopDialogs: nothing opens the ") + what + ".");
  };
}

}  // namespace

void TopDialogs::SetLinks(DialogLinks links) {
  static int key;
  ProcessStatics::Register(&key, [] { LinkOpeners() = {}; });
  LinkOpeners() = std::move(links);
}

const DialogLinks& TopDialogs::Links() { return LinkOpeners(); }

// The order matters: the product name goes in before the spaces are handled, so spaces inside the
// name are treated like the rest of the text.
std::string TopDialogs::DescriptionText(const std::string& key) {
  std::string text = LocalizationManager::Instance().Get(key);
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "{app_name}", engine::Application::Current().productName);
  return LocalizationManager::ReplaceSpaceIfAsianLanguage(text);
}

// --- Background and indicator --------------------------------------------------------

void TopDialogs::SetBackground(bool on) { SetActive(background, on); }

void TopDialogs::ClearBackgroundButton() {
  if (auto* b = backgroundButton.get()) b->onClick.RemoveAllListeners();
}

void TopDialogs::ShowIndicator() {
  SetBackground(true);
  SetActive(indicatior, true);
}

void TopDialogs::HideIndicator() { SetBackground(false); }

void TopDialogs::HideAll() {
  SetBackground(false);
  SetActive(indicatior, false);
  SetActive(preCMP, false);
  if (auto* icon = iconDialog.get()) icon->gameObject().SetActive(false);
  SetActive(rate, false);
}

// --- Consent dialogs ----------------------------------------------------------------------

void TopDialogs::SetDescription(DialogLinkLabel* label, const std::string& key) {
  if (!label) return;
  auto& loc = LocalizationManager::Instance();
  const bool asian = LocalizationManager::IsAsianLanguage(LocalizationManager::GetLanguage());
  if (auto* text = label->label.get()) text->lineSpacing = asian ? 1.1f : 1.0f;
  label->linkColor = linkColor;
  // Each pair joins a localized phrase with the action for tapping it.
  label->SetText(DescriptionText(key),
                 {{loc.Get(KeyForTermsOfService), OpenOrWarn(&DialogLinks::openTermsOfService, "terms of service")},
                  {loc.Get(KeyForPrivacyPolicy), OpenOrWarn(&DialogLinks::openPrivacyPolicy, "privacy policy")}});
}

// Accepting hides only the panel. The background stays on until HideAll or HideIndicator turns it
// off, so another dialog can follow without a flicker of the game behind.
void TopDialogs::ShowPreCMPDialog(std::function<void()> accepted) {
  SetDescription(preCMPDescriptionLabel.get(), KeyForCmpDescription);
  if (auto* label = preCMPButtonLabel.get()) label->text = LocalizationManager::Instance().Get(KeyForCmpAccept);
  if (auto* button = preCMPButton.get()) {
    button->onClick.RemoveAllListeners();
    auto hide = engine::WeakCall(this, [](TopDialogs& d) { SetActive(d.preCMP, false); });
    button->onClick.AddListener([hide, accepted = std::move(accepted)] {
      // The panel goes first, so a second tap in the same frame finds no button.
      hide();
      if (accepted) accepted();
    });
  }
  // Removes the cancel handler that an earlier rating dialog may have left on the background.
  ClearBackgroundButton();
  SetBackground(true);
  SetActive(preCMP, true);
}

// Shares its panel, label and button with the update dialog, so the height, texts and handler are
// all set again on each show. The 1 selects the vertical axis.
void TopDialogs::ShowConsentDialog(std::function<void()> accepted) {
  if (auto* icon = iconDialog.get()) icon->SetSizeWithCurrentAnchors(1, ConsentDialogHeight);
  SetDescription(iconDialogDescriptionLabel.get(), KeyForBaseDesc);
  if (auto* label = iconDialogButtonLabel.get()) label->text = LocalizationManager::Instance().Get(KeyForBaseAccept);
  if (auto* button = iconDialogButton.get()) {
    button->onClick.RemoveAllListeners();
    auto hide = engine::WeakCall(this, [](TopDialogs& d) {
      if (auto* icon = d.iconDialog.get()) icon->gameObject().SetActive(false);
    });
    button->onClick.AddListener([hide, accepted = std::move(accepted)] {
      hide();
      if (accepted) accepted();
    });
  }
  ClearBackgroundButton();
  SetBackground(true);
  if (auto* icon = iconDialog.get()) icon->gameObject().SetActive(true);
}

void TopDialogs::ShowUpdateDialog() {
  if (auto* icon = iconDialog.get()) icon->SetSizeWithCurrentAnchors(1, UpdateDialogHeight);
  if (auto* label = iconDialogDescriptionLabel.get()) {
    if (auto* text = label->label.get())
      text->lineSpacing = LocalizationManager::IsAsianLanguage(LocalizationManager::GetLanguage()) ? 1.1f : 1.0f;
    // The empty list gives this text no links; the same label carries the terms and privacy links
    // in the consent dialog.
    label->SetText(DescriptionText(KeyForUpdateDescription), {});
  }
  if (auto* label = iconDialogButtonLabel.get()) label->text = LocalizationManager::Instance().Get(KeyForUpdateButton);
  if (auto* button = iconDialogButton.get()) {
    button->onClick.RemoveAllListeners();
    // The dialog stays: the app is not to be used until it is updated.
    button->onClick.AddListener(OpenOrWarn(&DialogLinks::openStorePage, "store page"));
  }
  ClearBackgroundButton();
  SetBackground(true);
  if (auto* icon = iconDialog.get()) icon->gameObject().SetActive(true);
}

// --- Tracking dialogs -------------------------------------------------------------------------

void TopDialogs::ShowPreATTDialog(std::function<void()> accepted) {
  // Both tracking dialogs keep their callback in this one slot, so it must be stored before the
  // answer method below is called.
  done = std::move(accepted);
  std::string title = LocalizationManager::Instance().Get(KeyForAttTitle);
  ReplaceAll(title, "{app_name}", engine::Application::Current().productName);
  preAttTitle_ = title;
  preAttDescription_ = DescriptionText(KeyForAttDescription);
  SetBackground(true);
  // No platform here has a native pre-tracking dialog: it counts as accepted.
  _OnCocentedPreATTDialog("");
}

void TopDialogs::ShowATTDialog(std::function<void()> onDone) {
  done = std::move(onDone);
  // No tracking-permission dialog on Android: answered at once.
  _OnHidATTDialog("");
}

// The slot is emptied before the call because the callback may start ShowATTDialog, which stores a
// new one there; clearing afterwards could wipe it.
void TopDialogs::_OnCocentedPreATTDialog(const std::string&) {
  auto pending = std::move(done);
  done = nullptr;
  if (pending) pending();
}

void TopDialogs::_OnHidATTDialog(const std::string&) {
  auto pending = std::move(done);
  done = nullptr;
  if (pending) pending();
}

// --- Rating -------------------------------------------------------------------------------------

void TopDialogs::ShowRateDialog(std::function<void(int)> onRated, std::function<void()> canceled) {
  if (auto* title = rateTitleLabel.get()) title->text = LocalizationManager::Instance().Get(KeyForRateTitle);
  for (auto& s : ratedStars)
    if (auto* star = s.get()) star->SetDefault();
  // Of these two callbacks only one runs: a score drops the cancel callback, and a cancel drops
  // the score callback.
  rated = std::move(onRated);
  canceled_ = std::move(canceled);
  if (auto* b = backgroundButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(engine::WeakCall(this, [](TopDialogs& d) {
      // This handler stays on the background after a score has closed the panel, so a later tap
      // must find the panel inactive and do nothing.
      if (!d.rate || !d.rate->activeSelf()) return;
      d.rate->SetActive(false);
      d.rated = nullptr;
      auto cancel = std::move(d.canceled_);
      d.canceled_ = nullptr;
      if (cancel) cancel();
    }));
  }
  SetBackground(true);
  SetActive(rate, true);
}

// Star indexes start at 0. For a score of 3, the star with index 2 is lit (2 + 1 <= 3) and the one
// with index 3 is not. A score of 7 is treated as 5, and 0 turns all of them off.
void TopDialogs::SetRateScore(int score, bool animate) {
  score = std::clamp(score, MinRateScore, MaxRateScore);
  for (auto& s : ratedStars)
    if (auto* star = s.get()) star->SetOn(star->index + 1 <= score, animate);
}

// A second call reports nothing, because the callback was moved out by the first. The score is
// passed on as given, without the clamping SetRateScore does.
void TopDialogs::HideRateDialog(int score) {
  SetActive(rate, false);
  canceled_ = nullptr;
  auto report = std::move(rated);
  rated = nullptr;
  if (report) report(score);
}

// Pressing or sliding onto a star only previews the score; releasing reports it and closes the
// panel. Handlers are added without removing earlier ones, so this is meant to run once per set of
// stars.
void TopDialogs::ConnectStars() {
  for (auto& s : ratedStars) {
    auto* star = s.get();
    if (!star) continue;
    auto light = engine::WeakCall(this, [](TopDialogs& d, int i) { d.SetRateScore(i + 1, true); });
    star->onPointerDown.Add(light);
    star->onPointerEnter.Add(light);
    star->onPointerUp.Add(engine::WeakCall(this, [](TopDialogs& d, int i) {
      d.SetRateScore(i + 1, true);
      d.HideRateDialog(i + 1);
    }));
  }
}

// Uses unscaled time, so the spin goes on while the game's time scale is zero. At 270 degrees per
// second, a frame of 1/60 second turns it by 4.5 degrees.
void DialogIndicator::Update() {
  auto e = transform().localEulerAngles();
  e.z -= degreesPerSecond * engine::Time::unscaledDeltaTime();
  transform().set_localEulerAngles(e);
}

}  // namespace Tidekit::UI
