#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "game/core/StageScreenRate.h"
#include "game/tools/BaseBug.h"
#include "game/tools/BreakableWax.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/EndParts.h"
#include "game/tools/Earpick.h"
#include "game/tools/Porokuso.h"
#include "game/ui/StartButton.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora::Autoplay {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Buttons the bot may tap, best first. Rewarded offers come first when the
// bot accepts ads; the plain way through follows in both cases.
const char* const kRewardButtons[] = {"ButonRewordVipCustomer", "ButtonGetRewordCoin",
                                      "ButtonRewordRoulette",   "ButtonStop",
                                      "ButtonGetItTool",        "ButtonGetIt"};
const char* const kPlainButtons[] = {
    "ButtonSkipVipCustomer", "ButtonFreeGet",    "ButtonGetItTool_Free", "ButtonContinue",
    "ButtonGetCoin",         "ButtonLoseItTool", "ButtonLoseIt",         "TapArea",
    "ButtonRetry",           "ButtonBack",       "ButtonClose",          "CloseButton"};

constexpr float kPathClearance = 0.45f;  // world units kept between a hurting tool and a wart
constexpr float kNearWart = 0.36f;       // closer than this, a wart would be touched too
constexpr float kMaxReachShift = 0.3f;   // how far beside a target the tool still touches it
constexpr double kGoalPatience = 8.0;    // seconds on one target before trying another

std::vector<std::string_view> TagsFor(StageType type) {
  switch (type) {
    case StageType::Cotton: return {Tags::Prokuso};
    case StageType::Laser: return {Tags::Ibo};
    case StageType::Cutter: return {Tags::Earhair};
    case StageType::Drill: return {Tags::Katakuso};
    case StageType::BugTweezers: return {Tags::Worm, Tags::Spider};
    case StageType::Disinfect: return {Tags::Pimple};
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return {};
  }
  return {};
}

bool HurtsWarts(StageType type) { return type != StageType::Laser && type != StageType::Disinfect; }

// The world point a target is touched at: the centre of its first collider.
Vector3 TargetPoint(const GameObject& go) {
  if (auto* bug = go.GetComponent<BaseBug>()) return bug->CatchPosition();
  if (auto* c = go.GetComponentInChildren<engine::Collider>()) return c->bounds().center();
  return go.transform().position();
}

bool Catchable(const GameObject& go) {
  if (auto* bug = go.GetComponent<BaseBug>()) return !bug->NoTrigger;
  if (auto* wax = go.GetComponent<BreakableWax>()) return !wax->_IsGet;
  if (auto* flake = go.GetComponent<Porokuso>()) return !flake->_IsGet;
  return true;
}

// Distance from p to the segment a-b.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + ab * t - p);
}

Vector3 OnPlane(const Vector3& v, const Vector3& normal) { return v - normal * glm::dot(v, normal); }

// ---- A way around the warts ----
// Points are in the view plane, relative to the tool's contact point. A leg
// keeps `clearance` from every wart, or, where one of its ends is already
// closer (the tool beside a wart, a target beside one), never comes closer
// than that end. The bot looks for a way with kPathClearance first and,
// where warts and the drag rectangle's edge leave less room, with kNearWart.

constexpr int kWayCorners = 16;  // corners around each wart
constexpr float kWayRingMargin = 0.08f;
constexpr float kWayArrived = 0.03f;  // a corner this close is reached

bool WartLegClear(const std::vector<Vector3>& warts, const Vector3& a, const Vector3& b, float clearance) {
  for (const Vector3& w : warts) {
    const float need = std::min({clearance, glm::length(a - w), glm::length(b - w)}) - 0.01f;
    if (SegmentDistance(w, a, b) < need) return false;
  }
  return true;
}

struct WartWay {
  Vector3 corner{0};  ///< where to head now (the goal when the straight leg is clear)
  float length = 0;   ///< of the whole way
};

// The shortest way from the contact point (the origin) to `goal` over the
// corners around the warts that the cursor can reach; none when the warts
// close every way.
std::optional<WartWay> FindWartWay(const std::vector<Vector3>& warts, const Vector3& goal, const Vector3& forward,
                                   const Vector3& across, const std::function<bool(const Vector3&)>& reachable,
                                   float clearance) {
  if (WartLegClear(warts, Vector3(0), goal, clearance)) return WartWay{goal, glm::length(goal)};
  std::vector<Vector3> nodes{Vector3(0), goal};
  const Vector3 side = glm::normalize(glm::cross(forward, across));
  for (const Vector3& w : warts)
    for (int k = 0; k < kWayCorners; ++k) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kWayCorners;
      const Vector3 q = w + (across * std::cos(a) + side * std::sin(a)) * (clearance + kWayRingMargin);
      const bool free =
          std::all_of(warts.begin(), warts.end(), [&](const Vector3& o) { return glm::length(q - o) >= clearance; });
      if (free && reachable(q)) nodes.push_back(q);
    }
  // Dijkstra from the contact point; legs are tested when first needed.
  const size_t n = nodes.size();
  std::vector<float> cost(n, 1e9f);
  std::vector<size_t> from(n, n);
  std::vector<bool> done(n, false);
  cost[0] = 0;
  for (size_t round = 0; round < n; ++round) {
    size_t u = n;
    for (size_t i = 0; i < n; ++i)
      if (!done[i] && cost[i] < 1e8f && (u == n || cost[i] < cost[u])) u = i;
    if (u == n || u == 1) break;
    done[u] = true;
    for (size_t v = 1; v < n; ++v) {
      if (done[v]) continue;
      const float c = cost[u] + glm::length(nodes[v] - nodes[u]);
      if (c < cost[v] && WartLegClear(warts, nodes[u], nodes[v], clearance)) cost[v] = c, from[v] = u;
    }
  }
  if (from[1] == n) return std::nullopt;
  // The first corner the tool is not already at.
  std::vector<size_t> way{1};
  while (from[way.back()] != 0) way.push_back(from[way.back()]);
  size_t first = 1;
  for (auto it = way.rbegin(); it != way.rend(); ++it)
    if (glm::length(nodes[*it]) >= kWayArrived) {
      first = *it;
      break;
    }
  return WartWay{nodes[first], cost[1]};
}

float Signed(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

std::string Fixed1(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, BotOptions options) : engine_(engine), options_(options) {}

double AutoplayBot::Now() const { return engine_.time().unscaledTime; }

float AutoplayBot::DragStep() const {
  const float last = engine_.time().unscaledDeltaTime;
  const float seconds = last > 0 ? std::min(last, 1.0f / 30) : 1.0f / 60;
  return options_.dragSpeed * seconds;
}

// ---- Records -----------------------------------------------------------------------

std::string AutoplayBot::Leftover(const Stage& stage) {
  const StageType type = stage.StageType();
  std::string out = std::string(ToString(type)) + " step:";
  bool any = false;
  for (std::string_view tag : TagsFor(type)) {
    // Hidden ones too: before the start the stage keeps its targets hidden.
    int n = 0;
    stage.gameObject().VisitTree(true,
                                 [&](const GameObject& go) { n += go.CompareTag(tag) && !go.isPendingDestroy(); });
    if (n <= 0) continue;
    out += (any ? ", " : " ") + std::to_string(n) + " " + std::string(tag);
    any = true;
  }
  if (!any) out += " nothing left, the step did not end";
  return out;
}

std::string AutoplayBot::Line(const StageRecord& r, double timeoutSeconds) {
  const std::string tail = "level " + std::to_string(r.level) + ", tools " + std::to_string(r.tools) + ", coins +" +
                           std::to_string(r.coins) + ", " + Fixed1(r.seconds) + " s";
  if (r.cleared) return "stage " + std::to_string(r.number) + (r.skipped ? " skipped: " : " cleared: ") + tail;
  if (r.retried)
    return "stage " + std::to_string(r.number) + " failed and retried: level " + std::to_string(r.level) + " (" +
           r.stageObject + "), the retry button loaded " + r.retriedStageObject + ", coins +" +
           std::to_string(r.coins) + ", " + Fixed1(r.seconds) + " s";
  return "stage " + std::to_string(r.number) + " not cleared in " + Fixed1(timeoutSeconds) + " s: level " +
         std::to_string(r.level) + " (" + r.stageObject + "), left: " + r.left;
}

void AutoplayBot::BeginStage(GameMaster& gm) {
  current_ = StageRecord{};
  current_.number = static_cast<int>(records_.size()) + 1;
  current_.level = gm.Level();
  coinsAtStart_ = gm.CoinNum();
  lastStageNum_ = gm.StageNum();
  stageStart_ = Now();
  stepsSeen_.clear();
  sawClear_ = false;
  skipping_ = false;
  clumsyFailed_ = clumsyReloaded_ = clumsyAway_ = clumsyHomeSet_ = false;
  inStage_ = true;
  goal_ = nullptr;
}

void AutoplayBot::FinishStage(bool cleared) {
  inStage_ = false;
  current_.cleared = cleared;
  current_.skipped = cleared && skipping_;
  current_.seconds = Now() - stageStart_;
  current_.tools = static_cast<int>(stepsSeen_.size());
  current_.coins =
      Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(std::string(GameMaster::CoinNumKey), 0) - coinsAtStart_;
  records_.push_back(current_);
  if (cleared)
    ++cleared_;
  else if (current_.retried)
    ++retried_;
  else
    failed_ = true;
  if (onStage) onStage(current_);
}

void AutoplayBot::AfterFrame() {
  if (failed_) return;
  GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  const int loads = engine_.scenes().loadCount();
  if (loads != lastLoad_) {
    lastLoad_ = loads;
    const int saved = Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(std::string(GameMaster::StageNumKey), 0);
    // A load after a stage that moved the saved stage on ends it; a load
    // with the same stage number is a retry and the stage goes on.
    if (inStage_ && saved != lastStageNum_) FinishStage(true);
    if (!inStage_ && !Finished() && gm != nullptr) BeginStage(*gm);
    if (options_.clumsy) NoteClumsyFail(gm, true);
  } else if (options_.clumsy) {
    NoteClumsyFail(gm, false);
  }
  if (!inStage_ || gm == nullptr) return;
  if (Velmora::Stage* stage = gm->Stage()) {
    if (current_.stageObject.empty()) current_.stageObject = stage->gameObject().name();
    if (gm->StartFlag) stepsSeen_.insert(stage->gameObject().name() + "#" + std::to_string(stage->StageTypeIndex));
    if (Now() - stageStart_ > options_.stageTimeoutSeconds) {
      current_.left = Leftover(*stage);
      FinishStage(false);
    }
  }
}

// ---- Input -------------------------------------------------------------------------

void AutoplayBot::Tap(Vector2 at) {
  Release();
  engine_.input().PushDown(at);
  finger_ = at;
  phase_ = Phase::Tapping;
  lastTap_ = Now();
}

void AutoplayBot::Release() {
  if (!held_) return;
  engine_.input().PushUp(finger_);
  held_ = false;
}

void AutoplayBot::MoveFinger(Vector2 delta) {
  const Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  if (!held_) {
    finger_ = screen * 0.5f;
    engine_.input().PushDown(finger_);
    held_ = true;
    return;
  }
  const Vector2 next = finger_ + delta;
  const float margin = 12;
  if (next.x < margin || next.y < margin || next.x > screen.x - margin || next.y > screen.y - margin) {
    Release();
    phase_ = Phase::Regrip;
    return;
  }
  if (glm::dot(delta, delta) < 1e-4f) return;
  finger_ = next;
  engine_.input().PushMove(finger_);
}

void AutoplayBot::BeforeFrame() {
  if (Finished()) {
    Release();
    return;
  }
  if (phase_ == Phase::Tapping) {
    engine_.input().PushUp(finger_);
    phase_ = Phase::Idle;
    return;
  }
  if (phase_ == Phase::Regrip) phase_ = Phase::Idle;  // the next MoveFinger presses again
  if (AdScreenUp()) return;

  GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  if (gm == nullptr) return;
  Earpick* earpick = gm->EarPick();
  const bool playing =
      gm->StartFlag && !gm->FaildFlag && earpick != nullptr && !earpick->getFlag && !earpick->NotMoveFlag;
  if (playing) {
    if (TakesRewardedOffers() && inStage_ && current_.number % 5 == 0 && Now() - stageStart_ > 4 && TapUi(true)) return;
    if (options_.clumsy && SteerClumsy(*gm, *earpick)) return;
    Steer(*gm, *earpick);
    return;
  }
  Release();
  if (options_.shop && shop_.Step() == ShopBot::Status::Busy) return;
  // The screens are looked over a few times a second, as a player would.
  if (Now() - lastTap_ > 0.6 && Now() >= nextLook_) {
    nextLook_ = Now() + 1.0 / 15;
    TapUi(false);
  }
}

// ---- Screens -----------------------------------------------------------------------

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

// ---- Steering ------------------------------------------------------------------------

void AutoplayBot::Steer(GameMaster& gm, Earpick& earpick) {
  Velmora::Stage* stage = gm.Stage();
  engine::Camera* camera = earpick.mainCamera.get();
  GameObject* tool = earpick.MoveObject.get();
  GameObject* marker = earpick.RayHitPositionView.get();
  if (stage == nullptr || camera == nullptr || tool == nullptr || marker == nullptr) return;
  const StageType type = stage->StageType();
  const std::vector<std::string_view> tags = TagsFor(type);

  // What is left to touch, and what must not be touched.
  std::vector<GameObject*> targets, warts;
  stage->gameObject().VisitTree(false, [&](const GameObject& go) {
    for (std::string_view tag : tags)
      if (go.CompareTag(tag) && Catchable(go)) targets.push_back(const_cast<GameObject*>(&go));
    if (HurtsWarts(type))
      if (auto* wart = go.GetComponent<EndParts>(); wart != nullptr && !wart->_IsGold)
        warts.push_back(const_cast<GameObject*>(&go));
  });
  if (targets.empty()) {
    Release();  // the clear check will end the step
    return;
  }
  // The drill's hit pauses the tool: a finger moved meanwhile would make it
  // jump by the whole way when the pause ends. Hold still.
  if (earpick.FrameStop > 0) return;

  const Vector3 forward = camera->transform().forward();
  const bool turning = type == StageType::Laser || type == StageType::Disinfect;
  // Where the tool's contact point will be after the coming frame if the
  // finger stays: the tool follows the marker one frame late, so the
  // marker's last step is still to come.
  const Vector3 hitNow = marker->transform().position();
  const bool lagging = glm::dot(earpick.RayHitPositionCache, earpick.RayHitPositionCache) > 0;
  Vector3 pending = lagging ? hitNow - earpick.RayHitPositionCache : Vector3(0);
  Vector3 contact = tool->transform().position() + OnPlane(pending, forward);
  // The swab stands in front of the steering surface and looks through the
  // marker; its tip lies further along that line. A new marker turns it at
  // once, so the tip swings before the swab has followed.
  Vector3 swabOrigin(0);
  float swabReach = 0;
  if (type == StageType::Cotton)
    if (auto* swab = earpick.CottonSwab.get(); swab != nullptr && swab->_Collider) {
      pending.y -= 0.2f * pending.z;  // the swab's own step (Earpick::MoveTool)
      swabOrigin = tool->transform().position() + pending;
      swabReach = glm::length(swab->_Collider->transform().position() - tool->transform().position());
      const Vector3 look = hitNow - swabOrigin;
      contact = glm::dot(look, look) > 1e-8f ? swabOrigin + glm::normalize(look) * swabReach
                                             : swab->_Collider->transform().position();
    }

  // The warts in the view plane, relative to the contact point, and where
  // the cursor can take the contact point.
  std::vector<Vector3> wartsAround;
  for (GameObject* wart : warts) wartsAround.push_back(OnPlane(wart->transform().position() - contact, forward));
  const ScreenRect rect = StageScreenRate::RatesFor(type);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  auto reachable = [&](const Vector3& q) {
    const Vector3 s = camera->WorldToScreenPoint(hitNow + q);
    return s.x > rect.MinWidthRate * w + 4 && s.x < rect.MaxWidthRate * w - 4 && s.y > rect.MinHeightRate * h + 4 &&
           s.y < rect.MaxHeightRate * h - 4;
  };
  const Vector3 across = OnPlane(camera->transform().right(), forward);
  auto wayTo = [&](const Vector3& to) {
    const Vector3 goal = OnPlane(to - contact, forward);
    auto way = FindWartWay(wartsAround, goal, forward, glm::normalize(across), reachable, kPathClearance);
    return way ? way : FindWartWay(wartsAround, goal, forward, glm::normalize(across), reachable, kNearWart);
  };

  // Keep the goal while it is there; else the nearest one with a clear path.
  GameObject* goal = goal_.get();
  if (goal != nullptr &&
      (std::find(targets.begin(), targets.end(), goal) == targets.end() || Now() - goalSince_ > kGoalPatience)) {
    if (Now() - goalSince_ > kGoalPatience) shunned_ = goal_;
    goal = nullptr;
  }
  if (goal == nullptr) {
    // The nearest by the way around the warts; a target the warts close
    // off only when nothing else is left.
    float best = 1e9f;
    for (int pass = 0; pass < 2 && goal == nullptr; ++pass)
      for (GameObject* t : targets) {
        if (targets.size() > 1 && shunned_.get() == t) continue;
        const Vector3 p = TargetPoint(*t);
        float d = glm::length(OnPlane(p - contact, forward));
        if (!turning && !warts.empty()) {
          const auto way = wayTo(p);
          if (!way && pass == 0) continue;
          if (way) d = way->length;
        }
        if (d < best) best = d, goal = t;
      }
    goal_ = goal;
    goalSince_ = Now();
  }
  if (goal == nullptr) return;
  Vector3 aim = TargetPoint(*goal);

  const Vector2 cursor{earpick.MovePosition.x, earpick.MovePosition.y};
  Vector2 wanted = cursor;

  if (turning) {
    // The tool turns about its z by 90 degrees per unit of sideways
    // movement of the hit point; aim the beam at the target.
    const engine::Quaternion frame =
        tool->transform().parent() ? tool->transform().parent()->rotation() : engine::math::Identity();
    const Vector3 local = glm::inverse(frame) * (aim - tool->transform().position());
    const float wantAngle = std::atan2(local.x, -local.y) * engine::math::kRad2Deg;
    const float angle = Signed(tool->transform().localEulerAngles().z);
    const Vector3 m = marker->transform().position();
    const float pxPerUnit =
        (camera->WorldToScreenPoint(m + Vector3(0.1f, 0, 0)).x - camera->WorldToScreenPoint(m).x) / 0.1f;
    const float turn = std::clamp(wantAngle, -89.0f, 89.0f) - angle;
    if (std::abs(turn) > 1.0f) wanted.x = cursor.x + turn / 90.0f * pxPerUnit;
  } else {
    // A wart close to the target: touch the target from its far side.
    for (GameObject* wart : warts) {
      const Vector3 away = OnPlane(aim - wart->transform().position(), forward);
      const float d = glm::length(away);
      if (d < kNearWart && d > 1e-4f) aim += away / d * std::min(kNearWart - d, kMaxReachShift);
    }
    // Warts in the way: head for the first corner of the way around them.
    // (With no way at all the tool goes straight, and the patient feels it.)
    if (!warts.empty())
      if (const auto way = wayTo(aim)) aim = contact + way->corner;
    // The tool moves by the hit point's steps: the cursor's hit point must
    // move by what separates the tool's contact point from the target. The
    // swab's tip is where its line through the marker reaches: the marker
    // goes where the line from the swab to the target crosses the surface.
    Vector3 wantHit = hitNow + OnPlane(aim - contact, forward);
    if (swabReach > 0) {
      const float aimDepth = glm::dot(aim - swabOrigin, forward);
      if (aimDepth > 1e-3f)
        wantHit = swabOrigin + (aim - swabOrigin) * (glm::dot(hitNow - swabOrigin, forward) / aimDepth);
    }
    const Vector3 s = camera->WorldToScreenPoint(wantHit);
    wanted = {s.x, s.y};
  }
  wanted.x = std::clamp(wanted.x, rect.MinWidthRate * w + 3, rect.MaxWidthRate * w - 3);
  wanted.y = std::clamp(wanted.y, rect.MinHeightRate * h + 3, rect.MaxHeightRate * h - 3);
  Vector2 delta = wanted - cursor;
  const float len = glm::length(delta);
  const float step = DragStep();
  if (len > step) delta *= step / len;
  if (len < 0.5f) delta = Vector2(0);
  MoveFinger(delta);
}

// ---- Clumsy play ---------------------------------------------------------------------

void AutoplayBot::NoteClumsyFail(GameMaster* gm, bool loaded) {
  if (!inStage_ || gm == nullptr) return;
  if (!clumsyFailed_) {
    clumsyFailed_ = gm->FaildFlag;
    return;
  }
  if (loaded) clumsyReloaded_ = true;  // a load that kept the stage number
  Velmora::Stage* stage = clumsyReloaded_ ? gm->Stage() : nullptr;
  if (stage == nullptr) return;
  // It is the retry when the retry screen's button brought it; anything
  // else is a failure of the run.
  current_.retried = lastTapName_ == "ButtonRetry";
  if (current_.retried)
    current_.retriedStageObject = stage->gameObject().name();
  else
    current_.left = "a reload after the fail that the retry button did not ask for";
  FinishStage(false);
  if (!Finished()) BeginStage(*gm);
}

bool AutoplayBot::SteerClumsy(GameMaster& gm, Earpick& earpick) {
  constexpr float kOnWart = 0.08f;         // this close, the tool touches the wart
  constexpr float kOffWart = 0.7f;         // how far off it the tool goes between touches
  constexpr double kOffWartSeconds = 0.6;  // and for how long at least
  Velmora::Stage* stage = gm.Stage();
  engine::Camera* camera = earpick.mainCamera.get();
  GameObject* tool = earpick.MoveObject.get();
  GameObject* marker = earpick.RayHitPositionView.get();
  if (clumsyFailed_ || stage == nullptr || camera == nullptr || tool == nullptr || marker == nullptr) return false;
  const StageType type = stage->StageType();
  if (!HurtsWarts(type)) return false;
  Vector3 contact = tool->transform().position();
  if (type == StageType::Cotton)
    if (auto* swab = earpick.CottonSwab.get(); swab != nullptr && swab->_Collider)
      contact = swab->_Collider->transform().position();
  const Vector3 forward = camera->transform().forward();

  GameObject* wart = nullptr;
  float nearest = 1e9f;
  stage->gameObject().VisitTree(false, [&](const GameObject& go) {
    auto* parts = go.GetComponent<EndParts>();
    if (parts == nullptr || parts->_IsGold || !go.activeInHierarchy()) return;
    const float d = glm::length(OnPlane(TargetPoint(go) - contact, forward));
    if (d < nearest) nearest = d, wart = const_cast<GameObject*>(&go);
  });
  if (wart == nullptr) return false;
  const Vector3 wp = TargetPoint(*wart);
  if (!clumsyHomeSet_) {
    clumsyHome_ = contact;
    if (glm::length(OnPlane(contact - wp, forward)) < kOffWart)
      clumsyHome_ = wp + camera->transform().right() * kOffWart;
    clumsyHomeSet_ = true;
  }
  // Onto the wart; off it again; back once its shake is over: every fresh
  // touch costs the patient patience.
  if (!clumsyAway_ && nearest < kOnWart) clumsyAway_ = true, clumsySince_ = Now();
  if (clumsyAway_ && Now() - clumsySince_ > kOffWartSeconds && !wart->GetComponent<EndParts>()->NoTrigger)
    clumsyAway_ = false;
  const Vector3 aim = clumsyAway_ ? clumsyHome_ : wp;

  const Vector3 wantHit = marker->transform().position() + OnPlane(aim - contact, forward);
  const Vector3 s = camera->WorldToScreenPoint(wantHit);
  const ScreenRect rect = StageScreenRate::RatesFor(type);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const Vector2 cursor{earpick.MovePosition.x, earpick.MovePosition.y};
  Vector2 wanted{std::clamp(s.x, rect.MinWidthRate * w + 3, rect.MaxWidthRate * w - 3),
                 std::clamp(s.y, rect.MinHeightRate * h + 3, rect.MaxHeightRate * h - 3)};
  Vector2 delta = wanted - cursor;
  const float len = glm::length(delta);
  if (len > DragStep()) delta *= DragStep() / len;
  if (len < 0.5f) delta = Vector2(0);
  MoveFinger(delta);
  return true;
}

}  // namespace Velmora::Autoplay
