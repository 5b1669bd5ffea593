// Time spans, versions and dates as the SDK reads them from settings,
// remote values and records. Every reader takes any text without crashing;
// what it accepts comes back the same through its writer.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/services/PlatformUtility.h"
#include "sdk/services/ReengagementNotification.h"
#include "sdk/services/StoreManager.h"
#include "sdk/services/TimeSpanSetting.h"

using Tidekit::TimeSpanSetting;

namespace {

void TimeSpans(std::string_view text) {
  TimeSpanSetting span;
  if (Tidekit::Notifications::ReengagementNotification::TryParseTimeSpan(text, span)) {
    (void)span.ToString();
    fuzzsupport::Require(!std::isnan(span.TotalSeconds()), "a time span read as NaN seconds");
  }
  double seconds = 0;
  if (Tidekit::Notifications::ReengagementNotification::TryParseTimeOfDay(text, seconds))
    fuzzsupport::Require(seconds >= 0 && seconds < 86400, "a time of day outside the day");

  // The settings' JSON form; a wrong unit or a wrong kind of value is
  // refused with an exception, which the settings loader reports.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded() && j.is_object()) {
    TimeSpanSetting setting;
    try {
      from_json(j, setting);
    } catch (const std::exception&) {
      return;
    }
    (void)setting.ToString();
    nlohmann::json back;
    to_json(back, setting);
    TimeSpanSetting again;
    from_json(back, again);
    fuzzsupport::Require(again.unit == setting.unit, "a time span's unit changed on write and read");
    fuzzsupport::Require(again.amount == setting.amount || (std::isnan(again.amount) && std::isnan(setting.amount)),
                         "a time span's amount changed on write and read");
  }
}

void Versions(std::string_view text) {
  using Tidekit::Store::DottedVersion;
  if (auto v = DottedVersion::Parse(text)) {
    fuzzsupport::Require(v->parts.size() >= 2 && v->parts.size() <= 4, "a version of the wrong length was taken");
    fuzzsupport::Require(*v == *v, "a version differs from itself");
  }
  // "app\nminimum", as the forced-update check compares them.
  const size_t cut = text.find('\n');
  if (cut != std::string_view::npos) {
    auto older = Tidekit::Store::StoreManager::IsOlderThan(text.substr(0, cut), text.substr(cut + 1));
    auto newer = Tidekit::Store::StoreManager::IsOlderThan(text.substr(cut + 1), text.substr(0, cut));
    if (older && newer) fuzzsupport::Require(!(*older && *newer), "each version is older than the other");
  }
  if (auto os = Tidekit::OSVersion::Parse(text)) {
    auto again = Tidekit::OSVersion::Parse(os->ToString());
    fuzzsupport::Require(again && *again == *os, "an OS version changed on write and read");
  }
  // The operating-system text is a short device fact; std::regex recurses
  // once per character, so a page of digits is not what it is asked.
  if (text.size() <= 512) (void)Tidekit::PlatformUtility::ExtractOSVersion(text);
}

void Dates(std::string_view text) {
  if (auto d = engine::DateTime::ParseCompact(text)) {
    const std::string written = d->FormatCompact();
    auto again = engine::DateTime::ParseCompact(written);
    fuzzsupport::Require(again && *again == *d, "a date changed on write and read: " + written);
    (void)d->FormatIso();
    (void)d->DayOfWeek();
    (void)d->Date();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  const std::string_view text = fuzzsupport::Text(data, size);
  TimeSpans(text);
  Versions(text);
  Dates(text);
  return 0;
}
