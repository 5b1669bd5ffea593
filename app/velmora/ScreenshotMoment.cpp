#include "ScreenshotMoment.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Ear.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "game/progression/MoveCoin.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/SkinSettingUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/StartButton.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/render/DesktopRenderer.h"
#endif

namespace velmora_app {

namespace {

enum class Moment {
  CoinFlight,
  Interstitial,
  Rewarded,
  PreAdsDialog,
  Roulette,
  SecondEar,
  ThirdEar,
  RoomView,
  SkinScreen,
  StartScreen,
  Loading,
};

struct MomentInfo {
  Moment moment;
  const char* name;
  /// Seconds the moment lasts before the picture is taken: coins half way
  /// to the counter, an ad's animation under way, a new ear settled in.
  double after;
  /// The buttons a player taps to get there, in order (empty: the game or
  /// the bot gets there by itself).
  const char* path[2];
};

constexpr MomentInfo kMoments[] = {
    {Moment::CoinFlight, "coin-flight", 0.55, {}},
    {Moment::Interstitial, "interstitial", 1.0, {}},
    {Moment::Rewarded, "rewarded", 1.0, {}},
    {Moment::PreAdsDialog, "pre-ads-dialog", 0.6, {}},
    {Moment::Roulette, "roulette", 1.2, {}},
    {Moment::SecondEar, "second-ear", 2.0, {}},
    {Moment::ThirdEar, "third-ear", 2.0, {}},
    // From the start screen, or from the room view a later stage opens on.
    {Moment::RoomView, "room-view", 1.5, {"ButtonShow"}},
    {Moment::SkinScreen, "skin-screen", 1.5, {"ButtonBack", "ButtonOpen"}},
    {Moment::StartScreen, "start-screen", 1.5, {"ButtonBack"}},
    {Moment::Loading, "loading", 0.0, {}},
};

const MomentInfo* FindMoment(std::string_view name) {
  for (const MomentInfo& m : kMoments)
    if (name == m.name) return &m;
  return nullptr;
}

bool Shown(const engine::GameObject& go) { return go.activeInHierarchy() && !go.isPendingDestroy(); }

template <typename T>
bool AnyShown(const engine::Engine& engine) {
  for (const auto& go : engine.objects())
    if (Shown(*go) && go->GetComponent<T>()) return true;
  return false;
}

/// The format line of the full-screen ad up now ("Interstitial ad"), or
/// empty when none is up.
std::string AdFormatShown(const engine::Engine& engine) {
  for (const auto& go : engine.objects()) {
    if (go->name() != "Format" || !Shown(*go) || go->transform().root().gameObject().name() != "LocalAdScreen")
      continue;
    if (const auto* text = go->GetComponent<engine::Text>()) return text->text;
  }
  return {};
}

/// The centre of the tappable button called `name`, if one is up.
std::optional<engine::Vector2> TappableAt(const engine::Engine& engine, std::string_view name) {
  for (const auto& go : engine.objects()) {
    if (go->name() != name || !Shown(*go)) continue;
    const auto* button = go->GetComponent<engine::Button>();
    const auto* rect = go->GetComponent<engine::RectTransform>();
    const engine::GroupState group = engine::EffectiveGroupState(*go);
    if (!button || !rect || !button->IsInteractable() || group.alpha < 0.9f || !group.blocksRaycasts) continue;
    const auto r = rect->screenRect();
    const engine::Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(engine::Screen::width()) ||
        c.y > static_cast<float>(engine::Screen::height()))
      continue;
    return c;
  }
  return std::nullopt;
}

/// Counts the ears of a group as they come into play: the first ear of a
/// stage is 1, the one the camera meets next 2, and so on.
class EarCounter {
 public:
  /// The number of the ear in play now, 0 when none is.
  int Update() {
    Velmora::GameMaster* gm = Velmora::GameMaster::IsInstantiated() ? Velmora::GameMaster::Instance() : nullptr;
    if (gm != master_.get()) {
      master_ = gm;
      ears_.clear();
    }
    Velmora::Stage* stage = gm && gm->StartFlag ? gm->Stage() : nullptr;
    Velmora::Ear* ear = stage ? stage->Ear() : nullptr;
    if (ear == nullptr) return 0;
    for (size_t i = 0; i < ears_.size(); ++i)
      if (ears_[i].get() == ear) return static_cast<int>(i) + 1;
    ears_.emplace_back(ear);
    return static_cast<int>(ears_.size());
  }

 private:
  engine::Ref<Velmora::GameMaster> master_;
  std::vector<engine::Ref<Velmora::Ear>> ears_;
};

}  // namespace

const std::vector<std::string>& ScreenshotMomentNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const MomentInfo& m : kMoments) n.emplace_back(m.name);
    return n;
  }();
  return names;
}

void AddScreenshotMomentOptions(platform::CommandLine& cli, ScreenshotMomentChoice& choice,
                                const platform::RunOptions& run) {
  std::string names;
  for (const std::string& n : ScreenshotMomentNames()) names += (names.empty() ? "" : ", ") + n;
  cli.AddValue("--screenshot-at", "MOMENT",
               "write the --screenshot picture at a moment of the game instead, then exit: " + names +
                   " (coin-flight: the clear screen's coins on their way to the counter; room-view, skin-screen and "
                   "start-screen are reached with the taps a player makes)",
               [&choice, names](std::string_view v) -> std::string {
                 if (FindMoment(v) == nullptr)
                   return "--screenshot-at knows " + names + ", not '" + std::string(v) + "'";
                 choice.moment = std::string(v);
                 return {};
               });
  cli.AddCheck([&choice, &run]() -> std::string {
    if (!choice.moment.empty() && run.screenshotPath.empty()) return "--screenshot-at needs --screenshot FILE.png";
    if (!choice.moment.empty() && run.frames > 0) return "--screenshot-at cannot go with --frames";
    return {};
  });
}

struct ScreenshotAtMoment::Backend final : engine::RenderBackend {
  engine::RenderBackend* inner = nullptr;
  const MomentInfo* moment = nullptr;
  std::string path;
  std::string error;
  bool written = false;
  double since = -1;  // game time the moment began, -1 while it has not
  EarCounter ears;
  // The tap on the way to the moment's screen: pressed, then released a
  // frame later, as a finger does; a button is tapped once it has been up a
  // second (its fade-in over).
  engine::Vector2 pressedAt{0};
  bool pressed = false;
  std::string waitingFor;
  double waitingSince = -1;

  [[nodiscard]] bool Happening(engine::Engine& engine) {
    switch (moment->moment) {
      case Moment::CoinFlight: return AnyShown<Velmora::MoveCoin>(engine);
      case Moment::Interstitial: return AdFormatShown(engine) == "Interstitial ad";
      case Moment::Rewarded: return AdFormatShown(engine) == "Rewarded ad";
      case Moment::PreAdsDialog: return AnyShown<Tidekit::Ads::UI::PreAdsDialog>(engine);
      case Moment::Roulette: return AnyShown<Velmora::RouletPanel>(engine);
      case Moment::SecondEar: return ears.Update() == 2;
      case Moment::ThirdEar: return ears.Update() == 3;
      case Moment::RoomView: return RoomViewShown(engine);
      case Moment::SkinScreen: return SkinPanelShown(engine);
      case Moment::StartScreen: return AnyShown<Velmora::StartButton>(engine) && !RoomViewShown(engine);
      case Moment::Loading: return AnyShown<Velmora::LoadingUI>(engine);
    }
    return false;
  }

  static bool RoomViewShown(const engine::Engine& engine) {
    for (const auto& go : engine.objects())
      if (const auto* ui = go->GetComponent<Velmora::ClinicRoomSkinFloorUI>())
        if (Shown(*go) && ui->_PanelMain && Shown(*ui->_PanelMain)) return true;
    return false;
  }

  static bool SkinPanelShown(const engine::Engine& engine) {
    for (const auto& go : engine.objects())
      if (const auto* ui = go->GetComponent<Velmora::SkinSettingUI>())
        if (Shown(*go) && ui->_Panel && Shown(*ui->_Panel)) return true;
    return false;
  }

  /// Taps the furthest button of the moment's path that is up: one step
  /// closer to the moment's screen.
  void TapAlongPath(engine::Engine& engine) {
    if (pressed) {
      engine.input().PushUp(pressedAt);
      pressed = false;
      waitingFor.clear();
      return;
    }
    const double now = engine::Time::time();
    for (auto it = std::rbegin(moment->path); it != std::rend(moment->path); ++it) {
      if (*it == nullptr) continue;
      const auto at = TappableAt(engine, *it);
      if (!at) continue;
      if (waitingFor != *it) {
        waitingFor = *it;
        waitingSince = now;
      }
      if (now - waitingSince < 1.0) return;
      pressedAt = *at;
      engine.input().PushDown(pressedAt);
      pressed = true;
      return;
    }
    waitingFor.clear();
  }

  void Render(engine::Engine& engine) override {
    if (inner) inner->Render(engine);
    if (written || !error.empty() || moment == nullptr) return;
    if (!Happening(engine)) {
      since = -1;
      TapAlongPath(engine);
      return;
    }
    const double now = engine::Time::time();
    if (since < 0) since = now;
    if (now - since < moment->after) return;
#ifdef VELMORA_HAS_DESKTOP
    // Read before the window swaps its buffers, as the --frames screenshot is.
    if (auto* desktop = dynamic_cast<platform::desktop::DesktopRenderer*>(inner)) {
      int w = 0, h = 0;
      const std::vector<uint8_t> picture = desktop->ReadPicture(&w, &h);
      written = platform::desktop::WritePng(path, picture, w, h, &error);
      if (written) engine::Log::Info("desktop: wrote " + path + " at the moment " + moment->name);
    } else {
      error = "no window picture to write to " + path;
    }
#else
    error = "this build has no window to take " + path + " from";
#endif
    engine.application().Quit();
  }
};

ScreenshotAtMoment::ScreenshotAtMoment(engine::Engine& engine, std::string path, const ScreenshotMomentChoice& choice)
    : engine_(engine), backend_(std::make_unique<Backend>()) {
  backend_->inner = engine.renderBackend();
  backend_->moment = FindMoment(choice.moment);
  backend_->path = std::move(path);
  engine.SetRenderBackend(backend_.get());
}

ScreenshotAtMoment::~ScreenshotAtMoment() {
  if (engine_.renderBackend() == backend_.get()) engine_.SetRenderBackend(backend_->inner);
}

bool ScreenshotAtMoment::Written() const { return backend_->written; }

const std::string& ScreenshotAtMoment::Error() const {
  static const std::string missed = "the moment never came; no screenshot written";
  return backend_->error.empty() && !backend_->written ? missed : backend_->error;
}

}  // namespace velmora_app
