/*
 * Decides when the rating prompt is due, shows it and records the answer. ShowRateDialog asks
 * ShouldShow, then hands the dialog two callbacks, one for a score and one for a dismissal. Both
 * end in SetState, which stamps the time, counts the answer and saves; the next ShouldShow
 * measures its interval from that stamp. Init has to load the record first, or the decision rests
 * on a default one.
 */
#include "sdk/services/RateManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/JsonFields.h"
#include "sdk/services/StoreManager.h"
#include "sdk/services/TopDialogsManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Store::Rate {
namespace {

engine::DateTime RateNow() { return engine::Engine::Current().clock().Now(); }

}  // namespace

void from_json(const nlohmann::json& j, RateManager& m) {
  // A missing key keeps the present value, but value() throws when the key holds another type.
  m.titleLabelText = j.value("titleLabelText", m.titleLabelText);
  const JsonFields::Reader read(j, "RateManager");
  read("intervalOnPostponed", m.intervalOnPostponed);
  read("intervalOnRefused", m.intervalOnRefused);
  m.appStoreId = j.value("appStoreId", m.appStoreId);
  m.rateLabelText = j.value("rateLabelText", m.rateLabelText);
  m.refuseLabelText = j.value("refuseLabelText", m.refuseLabelText);
  m.postponeLabelText = j.value("postponeLabelText", m.postponeLabelText);
}

void RateManager::Init() {
  if (isInitialized) return;
  // Set before loading, so a second Init cannot overwrite changes made to data since the first.
  isInitialized = true;
  data = IOUtility::EncryptedPrefs::LoadEncryptedObject<RateData>(RateDataKey).value_or(RateData{});
}

bool RateManager::ShouldShow(bool forced) const {
  if (forced) return true;
  // A record that never changed yields the minimum date, so the elapsed time is huge and a new
  // player's prompt is due at once under the default 12 hours.
  const double since = RateNow().SecondsSince(data.ChangedStateDateTime());
  switch (static_cast<RateState>(data.State)) {
    case RateState::Unrated: return since >= intervalOnPostponed.TotalSeconds();
    case RateState::Rated: return false;
    case RateState::Refusal: return since >= intervalOnRefused.TotalSeconds();
  }
  return true;  // a state this version does not know
}

bool RateManager::ShowRateDialog(bool forced) { return ShowRateDialog(forced, {}); }

bool RateManager::ShowRateDialog(bool forced, std::function<void()> onComplete) {
  if (!ShouldShow(forced)) return false;
  auto& dialogs = UI::TopDialogsManager::Instance();
  // Checked before anything is recorded: with no dialog layer the prompt stays due and onComplete
  // is not called.
  if (!dialogs.dialogs()) {
    engine::Log::Warning("RateManager.ShowRateDialog: there is no dialog layer to show the rating in");
    return false;
  }
  // Copied into both callbacks, since either may end the dialog. The dialogs are hidden before
  // onComplete runs, so it may open another one without that being hidden here.
  auto finish = [onComplete = std::move(onComplete)] {
    UI::TopDialogsManager::Instance().HideAll();
    if (onComplete) onComplete();
  };
  dialogs.ShowRateDialog(
      [finish](int score) {
        // The manager is looked up again when the player answers, instead of capturing this,
        // because the dialog may outlast it.
        if (RateManager::IsLoaded()) RateManager::Instance().Rate(score);
        finish();
      },
      [finish] {
        if (RateManager::IsLoaded()) RateManager::Instance().SetState(RateState::Unrated, 0);
        finish();
      });
  return true;
}

std::string RateManager::FeedbackSubject(const std::string& productName, const std::string& version) {
  // One pass over the format: a placeholder inside a filled-in value (a
  // product name with "{1}" in it) stays as it is.
  const std::string format = FeedbackSubjectFormat;
  std::string subject;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "{0}") == 0) {
      subject += productName;
      // Together with the loop's own step this passes the three characters of the placeholder.
      // "Puzzle" and "1.2" give "Puzzle(1.2) Feedback".
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      subject += version;
      i += 2;
    } else {
      subject += format[i];
    }
  }
  return subject;
}

void RateManager::Rate(int score) {
  // The score is recorded and saved before the store page or the mailer is opened.
  SetState(RateState::Rated, score);
  if (score >= 4) {
    StoreManager::OpenReviewPage();
    return;
  }
  const auto& app = engine::Application::Current();
  StoreManager::OpenMailer(FeedbackSubject(app.productName, app.version), FeedbackBody);
}

void RateManager::Postpone() { SetState(RateState::Unrated, 0); }

void RateManager::SetState(RateState state, int score) {
  data.State = static_cast<int>(state);
  data.RateScore = score;
  // Counts dismissals as well as scores, since both arrive here.
  data.CountToShow += 1;
  data.changedStateDateTime = RateNow().FormatCompact();
  // A score of 0 means that no star was chosen, so no event is sent for it.
  if (score >= 1)
    Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::PostRateScoreKey(), score);
  SaveData();
}

void RateManager::SaveData() {
  if (!IOUtility::EncryptedPrefs::SaveEncryptedObject(RateDataKey, data))
    engine::Log::Error("RateManager.SaveData: the record could not be written");
}

void RateManager::ResetData() {
  data = RateData{};
  SaveData();
}

}  // namespace Tidekit::Store::Rate
