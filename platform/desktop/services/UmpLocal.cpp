/*
 * Consent requests are answered through a queue of timed tasks that one worker thread runs, while
 * the form is built and answered on the main thread. An update decides from the region and the
 * stored status whether consent is required; only then does a form request build the dialog. A
 * button click or Tick ends in AnswerForm, which stores the choice before it queues the waiting
 * callback. mutex_ covers the queue alone, and status_ is atomic because both threads write it.
 */
#include "platform/desktop/services/UmpLocal.h"

#include <algorithm>
#include <chrono>

#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/consent/SensitiveResion.h"
#include "sdk/consent/UserPrivacy.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Desktop {
namespace {

using Tidekit::Consent::UserPrivacy;
using Tidekit::Platform::UmpConsentStatus;

// Shaped like a TC string, but opaque: no vendor reads it on the desktop.
constexpr const char* kConsentedTcString = "CQVelmoraLocalUmpConsentedAllPurposesAAAA";
constexpr const char* kRejectedTcString = "CQVelmoraLocalUmpRejectedAllPurposesAAAAA";

engine::RectTransform& Box(const char* name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
  auto& go = engine::GameObject::Create(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.sizeDelta = size;
  rect.anchoredPosition = at;
  return rect;
}

engine::Text& Label(engine::RectTransform& rect, const std::string& text, float size, bool bold,
                    engine::Color color = {0.15f, 0.15f, 0.18f, 1}) {
  auto& t = rect.gameObject().AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.bold = bold;
  t.color = color;
  // The text takes no pointer hits, so a label lying over a button does not catch its clicks.
  t.raycastTarget = false;
  return t;
}

}  // namespace

UmpLocal::UmpLocal(engine::Engine& engine, UmpLocalSettings settings)
    : engine_(engine), prefs_(engine.prefs()), clock_(engine.clock()), settings_(std::move(settings)) {
  // A stored number outside the range is pulled into it (7 becomes 3, -1 becomes 0), and a missing
  // key counts as 0. The thread starts after this, when the members it uses exist.
  status_ = std::clamp(prefs_.GetInt(StatusKey, 0), 0, 3);
  thread_ = std::thread([this] { Run(); });
}

UmpLocal::~UmpLocal() {
  {
    // Setting the flag under the lock keeps the worker from missing it between its check and its
    // wait. A running task finishes before the join; tasks still queued are dropped and their
    // callbacks are not called.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// --- The platform ------------------------------------------------------------------------

bool UmpLocal::RegionIsAsked() const {
  // A configured code wins over the device's. With neither, the region stays empty and is passed
  // on like that.
  std::string region = settings_.regionCode;
  if (region.empty())
    if (auto device = Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Get())
      region = device->RegionCode();
  return Tidekit::Consent::SensitiveResion::IsInGDPR(region);
}

void UmpLocal::RequestConsentInfoUpdate(bool, Done done) {
  // A count of 1 fails this call and lets the next one through. The first test keeps ordinary
  // calls from pushing the counter below zero. Both this and the region are settled now, on the
  // caller's thread, not after the delay.
  const bool fail = hooks_.failNextUpdates.load() > 0 && hooks_.failNextUpdates.fetch_sub(1) > 0;
  const bool asked = RegionIsAsked();
  Post(settings_.updateDelaySeconds, [this, done, fail, asked] {
    // A failed update returns before the status and the preferences are touched, so the last known
    // state stays.
    if (fail) {
      Answer(done, "Consent information update failed (local test hook).");
      return;
    }
    // Outside the region the status becomes NotRequired, even after an earlier answer. Inside it,
    // Obtained is kept and any other status becomes Required, so a user who has answered is not
    // asked again.
    int status = static_cast<int>(UmpConsentStatus::NotRequired);
    if (asked)
      status = status_.load() == static_cast<int>(UmpConsentStatus::Obtained)
                   ? status
                   : static_cast<int>(UmpConsentStatus::Required);
    status_ = status;
    prefs_.SetInt(StatusKey, status);
    prefs_.SetInt(UserPrivacy::GdprAppliesKey, asked ? 1 : 0);
    Answer(done, std::nullopt);
  });
}

void UmpLocal::LoadAndShowConsentFormIfRequired(Done done) {
  // Tested before the failure hook, so a request that needs no form does not use up a planned
  // failure.
  if (status_.load() != static_cast<int>(UmpConsentStatus::Required)) {
    Post(0, [this, done] { Answer(done, std::nullopt); });
    return;
  }
  if (hooks_.failNextForms.load() > 0 && hooks_.failNextForms.fetch_sub(1) > 0) {
    Post(settings_.updateDelaySeconds,
         [this, done] { Answer(done, "Consent form could not be loaded (local test hook)."); });
    return;
  }
  if (form_.get()) {
    // One form at a time: the earlier request hears of the later answer too.
    auto earlier = std::move(formDone_);
    // Callbacks are chained in request order: with three requests the first hears the answer first
    // and the third last. Either link may be empty.
    formDone_ = [earlier, done](std::optional<std::string> e) {
      if (earlier) earlier(e);
      if (done) done(e);
    };
    return;
  }
  formDone_ = std::move(done);
  formShownAt_ = clock_.MonotonicSeconds();
  BuildForm();
}

void UmpLocal::Reset() {
  // Unknown is not Required, so no new form appears until another update has run.
  status_ = static_cast<int>(UmpConsentStatus::Unknown);
  prefs_.DeleteKey(StatusKey);
  prefs_.DeleteKey(UserPrivacy::GdprAppliesKey);
  prefs_.DeleteKey(UserPrivacy::TCStringKey);
  prefs_.DeleteKey(UserPrivacy::ACStringKey);
}

// Reached only from posted tasks, so callbacks run on the worker thread. The duplicate hook makes
// the same call twice, with the same error.
void UmpLocal::Answer(const Done& done, std::optional<std::string> error) {
  if (!done) return;
  done(error);
  if (hooks_.duplicateCallbacks.load()) done(error);
}

// --- The form --------------------------------------------------------------------------------

bool UmpLocal::IsFormShown() const { return form_.get() != nullptr; }

bool UmpLocal::AnswerForm(bool consent) {
  auto* form = form_.get();
  // form_ is cleared by the first answer, so a second click finds no form and changes nothing.
  if (!form) return false;
  prefs_.SetString(UserPrivacy::TCStringKey, consent ? kConsentedTcString : kRejectedTcString);
  prefs_.SetString(UserPrivacy::ACStringKey, consent ? ConsentedACString : RejectedACString);
  prefs_.SetInt(UserPrivacy::GdprAppliesKey, 1);
  // Either answer is a decision the platform keeps.
  status_ = static_cast<int>(UmpConsentStatus::Obtained);
  prefs_.SetInt(StatusKey, status_.load());
  engine::Log::Info(std::string("UmpLocal: the consent form was answered: ") +
                    (consent ? "consent" : "do not consent"));
  engine::Destroy(form);
  form_ = nullptr;
  // A moved-from function has no defined content, so formDone_ is emptied explicitly. The status
  // and strings are stored by now, and the callback will find them.
  auto done = std::move(formDone_);
  formDone_ = nullptr;
  Post(0, [this, done] { Answer(done, std::nullopt); });
  return true;
}

void UmpLocal::Tick() {
  if (!form_.get() || settings_.autoAnswer.empty()) return;
  // Shown at 10.0 with a wait of 1.0, the form stays at 10.9 and is answered at the first Tick
  // from 11.0 on. Any non-empty setting other than "consent" rejects.
  if (clock_.MonotonicSeconds() - formShownAt_ >= settings_.autoAnswerSeconds)
    AnswerForm(settings_.autoAnswer == "consent");
}

void UmpLocal::BuildForm() {
  using namespace engine;
  auto& root = GameObject::Create("UmpConsentForm");
  root.AddComponent<Canvas>().sortingOrder = 32700;  // a platform screen above the app
  // Keeps the unanswered form, and the request waiting on it, through a scene change.
  DontDestroyOnLoad(root);
  auto& dim = Box("Background", root.transform(), {0, 0}, {0, 0});
  dim.Stretch();
  dim.gameObject().AddComponent<Image>().color = Color(0, 0, 0, 0.7f);

  auto& panel = Box("Form", root.transform(), {500, 780}, {0, 0});
  auto& panelImage = panel.gameObject().AddComponent<Image>();
  panelImage.sprite = "rounded";
  panelImage.cornerRadius = 16;
  const std::string app = engine_.application().productName;
  auto& title = Box("Title", panel.transform(), {440, 140}, {0, 290});
  Label(title, app + " asks for your consent to use your personal data for these purposes:", 28, true);
  auto& body = Box("Purposes", panel.transform(), {440, 360}, {0, 40});
  auto& text = Label(body,
                     "- Personalised advertising and content, advertising and content measurement, audience research "
                     "and services development\n- Store and/or access information on a device\n\nYou can change your "
                     "choice at any time in the game's privacy settings.",
                     22, false);
  text.alignment = TextAnchor::UpperLeft;

  // The buttons hold a weak pointer, so the form does not keep the service alive and a late click
  // does nothing. The service must be owned by a shared_ptr, or this pointer is empty and the
  // buttons have no effect.
  std::weak_ptr<UmpLocal> weak = weak_from_this();
  auto button = [&](const char* name, const char* label, float y, Color color, Color textColor, bool consent) {
    auto& rect = Box(name, panel.transform(), {420, 76}, {0, y});
    auto& img = rect.gameObject().AddComponent<Image>();
    img.sprite = "rounded";
    img.color = color;
    rect.gameObject().AddComponent<Button>().onClick.AddListener([weak, consent] {
      if (auto self = weak.lock()) self->AnswerForm(consent);
    });
    auto& labelRect = Box("Label", rect.transform(), {0, 0}, {0, 0});
    labelRect.Stretch();
    Label(labelRect, label, 26, true, textColor);
  };
  // The offsets differ by 90 and each button is 76 high, which leaves a gap of 14 between them.
  button("Consent", "Consent", -230, Color(0.1f, 0.45f, 0.9f, 1), Color::White(), true);
  button("DoNotConsent", "Do not consent", -320, Color(0.92f, 0.93f, 0.96f, 1), Color(0.1f, 0.45f, 0.9f, 1), false);
  form_ = &root;
}

// --- The thread ---------------------------------------------------------------------------------

void UmpLocal::Post(double delaySeconds, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero. The sequence number keeps posting order among equal due
    // times: of two tasks due at 5.0, number 3 runs before number 4.
    tasks_.push_back({clock_.MonotonicSeconds() + std::max(0.0, delaySeconds), sequence_++, std::move(task)});
  }
  wake_.notify_all();
}

void UmpLocal::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next != tasks_.end() && next->due <= clock_.MonotonicSeconds()) {
      // The task is moved out and erased before unlocking, because a Post during the call may
      // reallocate the vector and invalidate the iterator.
      Task task = std::move(*next);
      tasks_.erase(next);
      // Raised before the lock is released; otherwise Settle could see an empty queue while the
      // callback is still running.
      ++running_;
      lock.unlock();
      task.fn();
      lock.lock();
      --running_;
      settled_.notify_all();
      continue;
    }
    // Sleeps until the earliest due time, or without a deadline when the queue is empty. After
    // waking, the loop picks again, since a new task may be due sooner.
    clockWait_.Wait(lock, next == tasks_.end() ? Tidekit::Desktop::WorkerClockWait::kNoDeadline : next->due);
  }
}

void UmpLocal::Settle() {
  // The time is fixed on entry, so tasks due later are not waited for. Calling this from a posted
  // task would never return, because running_ stays above zero until that task ends.
  const double now = clock_.MonotonicSeconds();
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [&] {
    return running_ == 0 && std::none_of(tasks_.begin(), tasks_.end(), [now](const Task& t) { return t.due <= now; });
  });
}

}  // namespace Tidekit::Desktop
