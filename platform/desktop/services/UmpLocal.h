#pragma once
// UmpLocal: the desktop's stand-in for the User Messaging Platform, the
// consent-management platform the consent manager asks when the mediation
// SDK does not collect consent itself. Like the real one it keeps the
// user's choice in the app's plain preferences (its status, and the IAB
// values "IABTCF_gdprApplies", "IABTCF_TCString", "IABTCF_AddtlConsent"),
// answers on its own thread after a delay measured on the engine clock, and
// asks users in the European data-protection area with a form: here an
// in-game dialog drawn above the app ("Consent" / "Do not consent").
//
// Settle() waits until every answer due by now has been given; the frame
// hook of InstallLocalConsentServices calls it (and Tick) before each
// frame, so a headless run replays exactly. Test hooks fail updates or
// forms, or answer twice.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Ref.h"
#include "platform/desktop/services/WorkerClockWait.h"
#include "sdk/platform/IUserMessagingPlatform.h"

namespace engine {
class Engine;
class GameObject;
class PlayerPrefs;
class Clock;
}  // namespace engine

namespace Tidekit::Desktop {

struct UmpLocalSettings {
  /// Empty: the device's region (IDeviceInfo) decides who must be asked.
  std::string regionCode;
  double updateDelaySeconds = 0.3;
  /// "consent" or "reject": the form answers itself after
  /// autoAnswerSeconds (headless runs); empty: the player answers it.
  std::string autoAnswer;
  double autoAnswerSeconds = 1.0;
};

class UmpLocal final : public Tidekit::Platform::IUserMessagingPlatform, public std::enable_shared_from_this<UmpLocal> {
 public:
  static constexpr const char* StatusKey = "UmpLocal.ConsentStatus";
  /// The AC strings the form leaves: every known provider consented, or none.
  static constexpr const char* ConsentedACString = "2~1301.89.2878.3214.3234~dv.";
  static constexpr const char* RejectedACString = "2~~dv.1301.89.2878.3214.3234";

  struct Hooks {
    std::atomic<int> failNextUpdates{0};
    std::atomic<int> failNextForms{0};
    std::atomic<bool> duplicateCallbacks{false};
  };

  UmpLocal(engine::Engine& engine, UmpLocalSettings settings);
  ~UmpLocal() override;
  UmpLocal(const UmpLocal&) = delete;
  UmpLocal& operator=(const UmpLocal&) = delete;

  Hooks& hooks() { return hooks_; }

  void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done done) override;
  [[nodiscard]] int GetConsentStatus() const override { return status_.load(); }
  void LoadAndShowConsentFormIfRequired(Done done) override;
  void Reset() override;

  /// Waits until every answer due by now has been given.
  void Settle();
  /// Main thread, once a frame: answers the form itself when told to.
  void Tick();

  // The form (main thread).
  [[nodiscard]] bool IsFormShown() const;
  /// The player's answer; false when no form is shown.
  bool AnswerForm(bool consent);

 private:
  struct Task {
    double due;
    long long sequence;
    std::function<void()> fn;
  };
  void Post(double delaySeconds, std::function<void()> task);
  void Answer(const Done& done, std::optional<std::string> error);
  void Run();
  [[nodiscard]] bool RegionIsAsked() const;
  void BuildForm();

  engine::Engine& engine_;
  engine::PlayerPrefs& prefs_;
  const engine::Clock& clock_;
  const UmpLocalSettings settings_;
  Hooks hooks_;
  std::atomic<int> status_{0};

  // The form, on the main thread.
  engine::Ref<engine::GameObject> form_;
  Done formDone_;
  double formShownAt_ = 0;

  std::mutex mutex_;  // guards the queue
  std::condition_variable wake_, settled_;
  std::vector<Task> tasks_;
  long long sequence_ = 0;
  int running_ = 0;
  bool stop_ = false;
  Tidekit::Desktop::WorkerClockWait clockWait_{clock_, mutex_, wake_};  // the thread's sleep between tasks
  std::thread thread_;
};

}  // namespace Tidekit::Desktop
