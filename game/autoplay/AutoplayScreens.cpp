// The bot on the screens between and around the stages: which button it
// taps (rewarded offers first when it takes them, then the plain way
// through), and how it waits out a full-screen ad.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/ui/StartButton.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdMediation.h"

namespace Velmora::Autoplay {

namespace {

using engine::GameObject;
using engine::Vector2;

// Buttons the bot may tap, best first. Rewarded offers come first when the
// bot accepts ads; the plain way through follows in both cases.
const char* const kRewardButtons[] = {"ButonRewordVipCustomer", "ButtonGetRewordCoin",
                                      "ButtonRewordRoulette",   "ButtonStop",
                                      "ButtonGetItTool",        "ButtonGetIt"};
const char* const kPlainButtons[] = {
    "ButtonSkipVipCustomer", "ButtonFreeGet",    "ButtonGetItTool_Free", "ButtonContinue",
    "ButtonGetCoin",         "ButtonLoseItTool", "ButtonLoseIt",         "TapArea",
    "ButtonRetry",           "ButtonBack",       "ButtonClose",          "CloseButton"};

}  // namespace

bool AutoplayBot::WatchesRewardedToEnd(const BotOptions& options, uint64_t seed, int rewardedIndex) {
  const int every = options.leaveRewardedEarlyOneIn;
  // The first ad of a run is watched to its end, as a new player does.
  if (every <= 0 || rewardedIndex <= 0) return true;
  // After it, one left early in each run of `every` ads, at a place drawn
  // from the seed and the run's number (splitmix64): a seed replays its
  // choices.
  const int later = rewardedIndex - 1;
  uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(later / every + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return later % every != static_cast<int>(z % static_cast<uint64_t>(every));
}

bool AutoplayBot::AdScreenUp() {
  // The offers that follow a rewarded ad are counted from its end: the
  // screen it leads to (a roulette's stop, the next reward) comes after it.
  if (Tidekit::Ads::AdManager::IsLoaded())
    if (const auto* m = Tidekit::Ads::AdManager::Instance().adMediation(); m != nullptr && m->IsRewardedAdShown())
      if (Now() - lastRewardTap_ < 8) lastRewardTap_ = Now();
  // The screens of a full-screen ad: the desktop's local ad screen and the
  // dummy ads screen. Both live across scenes, so once found they are kept.
  static constexpr const char* kAdScreens[] = {"LocalAdScreen", "DummyAds"};
  const bool look = (!adScreens_[0] || !adScreens_[1]) && Now() >= nextAdLook_;
  if (look) nextAdLook_ = Now() + 0.5;
  if (look)
    for (const auto& go : engine_.objects()) {
      if (go->isPendingDestroy() || go->transform().parent() != nullptr) continue;
      for (size_t i = 0; i < 2; ++i)
        if (go->name() == kAdScreens[i]) adScreens_[i] = go.get();
    }
  for (const auto& screen : adScreens_) {
    GameObject* root = screen.get();
    if (root == nullptr || !root->activeInHierarchy()) continue;
    Release();
    // A player waits for the close button, then taps it.
    if (Now() - lastTap_ < 0.6) return true;
    for (const auto& go : engine_.objects()) {
      if (go->name() != "CloseButton" || !go->activeInHierarchy() || &go->transform().root() != &root->transform())
        continue;
      auto* button = go->GetComponent<engine::Button>();
      auto* rect = go->GetComponent<engine::RectTransform>();
      if (button == nullptr || rect == nullptr || !button->IsInteractable()) continue;
      const auto r = rect->screenRect();
      lastTapName_ = go->name();
      Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
      return true;
    }
    return true;
  }
  // A full-screen ad the ad SDK shows holds the screen even where no ad
  // screen is drawn (headless): the game under it takes no taps meanwhile.
  if (Tidekit::Ads::AdManager::IsLoaded())
    if (const auto* m = Tidekit::Ads::AdManager::Instance().adMediation();
        m != nullptr && (m->IsRewardedAdShown() || m->IsInterstitialShown() ||
                         m->appOpenState() == Tidekit::Ads::AdMediation::AdState::Shown)) {
      Release();
      return true;
    }
  return false;
}

bool AutoplayBot::TakesRewardedOffers() const {
  if (!options_.acceptAds) return false;
  // One offer often leads to the next (a roulette's spin, then its stop), so
  // the offers of a few seconds after a taken one are taken too.
  const double since = Now() - lastRewardTap_;
  return since < 8 || since >= options_.rewardedGapSeconds;
}

bool AutoplayBot::TapUi(bool playing) {
  std::vector<std::string_view> order;
  if (playing) {
    order = {"ButtonSkip"};  // a skip now and then (rewarded)
  } else {
    order.push_back("Start");
    if (TakesRewardedOffers())
      for (const char* n : kRewardButtons) order.emplace_back(n);
    for (const char* n : kPlainButtons) order.emplace_back(n);
  }
  const Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  engine::Button* best = nullptr;
  size_t bestRank = order.size();
  for (const auto& go : engine_.objects()) {
    if (go->isPendingDestroy() || !go->activeInHierarchy()) continue;
    auto* button = go->GetComponent<engine::Button>();
    if (button == nullptr || !button->IsInteractable()) continue;
    std::string_view name = go->name();
    if (engine::Transform* parent = go->transform().parent())
      if (parent->gameObject().GetComponent<StartButton>()) name = "Start";
    auto it = std::find(order.begin(), order.end(), name);
    if (it == order.end()) continue;
    const engine::GroupState group = engine::EffectiveGroupState(*go);
    if (group.alpha < 0.9f || !group.blocksRaycasts) continue;
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const auto r = rect->screenRect();
    const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
    // The same button again only after its screen had time to move on.
    if (go->name() == lastTapName_ && Now() - lastTap_ < 1.5) continue;
    const size_t rank = static_cast<size_t>(it - order.begin());
    if (rank < bestRank) best = button, bestRank = rank;
  }
  if (best == nullptr) return false;
  const auto r = best->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  lastTapName_ = best->gameObject().name();
  if (lastTapName_ == "ButtonSkip") skipping_ = true;
  if (lastTapName_ == "ButtonSkip" ||
      std::find(std::begin(kRewardButtons), std::end(kRewardButtons), lastTapName_) != std::end(kRewardButtons))
    lastRewardTap_ = Now();
  Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  return true;
}

}  // namespace Velmora::Autoplay
