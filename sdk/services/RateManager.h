#pragma once
// RateManager: when to ask the player for a rating, the five-star dialog,
// and where a score sends the player: 4 or 5 stars to the store page, 3 or
// fewer to a feedback mail. A dismissed prompt is asked again after
// `intervalOnPostponed`; a rated one never (unless forced). The record is
// "RateData" in the encrypted store. A settings object
// (Settings/RateManager). Main thread.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"
#include "sdk/services/RateData.h"
#include "sdk/services/TimeSpanSetting.h"

namespace Tidekit::Store::Rate {

class RateManager final : public SettingsObject<RateManager> {
 public:
  static constexpr std::string_view ClassName = "RateManager";
  static constexpr const char* RateDataKey = "RateData";
  static constexpr const char* DateTimeFormat = "yyyyMMddHHmmss";
  static constexpr const char* FeedbackSubjectFormat = "{0}({1}) Feedback";
  /// The feedback mail's subject: the format with the product name and
  /// the version filled in.
  [[nodiscard]] static std::string FeedbackSubject(const std::string& productName, const std::string& version);
  static constexpr const char* FeedbackBody = "Please tell us what you didn't like: ";

  // Settings, in the order they are declared.
  std::string titleLabelText = "Like our game?";
  TimeSpanSetting intervalOnPostponed{TimeSpanSetting::Unit::Hours, 12};
  TimeSpanSetting intervalOnRefused{TimeSpanSetting::Unit::Days, 365};
  int appStoreId = 0;
  std::string rateLabelText = "Rate now";
  std::string refuseLabelText = "No, thanks";
  std::string postponeLabelText = "Remind me later";
  RateData data;

  /// Once: the record from the store (a new one when none).
  void Init() override;

  [[nodiscard]] int CountToShow() const { return data.CountToShow; }
  [[nodiscard]] int RateScore() const { return data.RateScore; }
  [[nodiscard]] RateState State() const { return static_cast<RateState>(data.State); }

  /// Whether the prompt is due: always when `forced`; otherwise by the
  /// record's state and the time since it changed.
  [[nodiscard]] bool ShouldShow(bool forced) const;
  /// Shows the dialog when it is due; true when it was shown. A star or a
  /// tap outside ends it (and calls `onComplete`).
  bool ShowRateDialog(bool forced);
  bool ShowRateDialog(bool forced, std::function<void()> onComplete);

  void Rate(int score);
  /// Asked again after intervalOnPostponed.
  void Postpone();
  void SetState(RateState state, int score);
  void SaveData();
  /// A new record, saved.
  void ResetData();

  friend void from_json(const nlohmann::json& j, RateManager& m);
};

}  // namespace Tidekit::Store::Rate
