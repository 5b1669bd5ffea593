/*
 * Keeps the user's consent record and runs the consent step of start-up. Activate picks one of two
 * flows, the MAX SDK's own or the messaging platform's followed by the Quillon check, and both
 * lead to Finish, which calls the stored continuation. Service answers pass through Once and
 * PostToMain, so they reach the manager on the main thread and only while it lives. The record is
 * loaded on first use, changed in memory and written by SaveData. A later review of an obtained
 * choice reuses the platform refresh with other options.
 */
#include "sdk/consent/ConsentManager.h"

#include <atomic>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/consent/ConsentChecker.h"
#include "sdk/consent/SensitiveResion.h"
#include "sdk/consent/UserPrivacy.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/IUserMessagingPlatform.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/records/RecordStore.h"
#include "sdk/services/LocalizationManager.h"
#include "sdk/services/TopDialogsManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Consent {
namespace {

using Status = ConsentManagementPlatformStatus;
using UI::TopDialogsManager;

// These constants follow the .NET binary DateTime layout: 100-nanosecond ticks counted from year 1
// in the low 62 bits, and the kind of date in the top two.
constexpr int64_t kTicksPerMicro = 10;
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerDay = 864000000000LL;
constexpr uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr uint64_t kUtcMask = 0x4000000000000000ULL;
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;
constexpr int64_t kMaxTicks = 3155378975999999999LL;

// Continuations of one request answer once, whatever the services do.
template <class... A>
std::function<void(A...)> Once(std::type_identity_t<std::function<void(A...)>> fn) {
  // std::function may copy the lambda, so the flag lives behind a shared pointer and all copies
  // use the same one. It is atomic because an answer can come on a service's thread.
  auto called = std::make_shared<std::atomic<bool>>(false);
  return [called, fn = std::move(fn)](A... a) {
    if (called->exchange(true)) return;
    if (fn) fn(a...);
  };
}

std::shared_ptr<Platform::IUserMessagingPlatform> Ump() {
  return Platform::ServiceSlot<Platform::IUserMessagingPlatform>::Get();
}

TopDialogsManager& Dialogs() { return TopDialogsManager::Instance(); }

bool HasApplovinMediation() {
  // Exists() is tested first so that merely asking does not reach for an ad manager that has not
  // been made.
  return Ads::AdManager::Exists() && Ads::AdManager::Instance().mediationType == Ads::AdMediationType::ApplovinMax;
}

Ternary ReadTernary(const nlohmann::json& j, const char* name, Ternary fallback) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  const int v = it->get<int>();
  return v > 0 ? Ternary::True : v < 0 ? Ternary::False : Ternary::Undefined;
}

// Runs `action` on the main thread (at once when already there) unless the
// manager it belongs to has gone. Safe from any thread.
void PostToMain(const std::weak_ptr<char>& alive, std::function<void()> action) {
  MainThreadActionContainer::AddActionOnUpdate(
      [alive, action = std::move(action)] {
        // Tested when the action runs, not when it is posted, because the manager may go away in
        // between.
        if (!alive.expired()) action();
      },
      true);
}

void RegisterConsentReset() {
  static int key;
  // Undoes the query that Init installs, so it does not outlive a reset of the process statics.
  ProcessStatics::Register(&key, [] { Ads::AdManager::SetConsentQuery({}); });
}

}  // namespace

// --- The record ------------------------------------------------------------------------

void to_json(nlohmann::json& j, const ConsentManager::ConsentData& d) {
  // The keys must stay the same as those from_json looks up; a renamed key would silently read
  // back as its default.
  j = nlohmann::json{
      {"IsSensitiveRegionForQuillon", static_cast<int>(d.IsSensitiveRegionForQuillon)},
      {"ConsentToQuillon", static_cast<int>(d.ConsentToQuillon)},
      {"ConsentToConsentManagementPlatform", d.ConsentToConsentManagementPlatform},
      {"DateOfConsentToConsentManagementPlatformString", d.DateOfConsentToConsentManagementPlatformString}};
}

// A field of the wrong type keeps its default; the others are still read.
void from_json(const nlohmann::json& j, ConsentManager::ConsentData& d) {
  if (!j.is_object()) return;
  d.IsSensitiveRegionForQuillon = ReadTernary(j, "IsSensitiveRegionForQuillon", d.IsSensitiveRegionForQuillon);
  d.ConsentToQuillon = ReadTernary(j, "ConsentToQuillon", d.ConsentToQuillon);
  if (auto it = j.find("ConsentToConsentManagementPlatform"); it != j.end() && it->is_number_integer()) {
    const int v = it->get<int>();
    // A number outside 0 to 2, say 7, is dropped, so the later cast to the status enum sees only
    // values from this range.
    if (v >= 0 && v <= 2) d.ConsentToConsentManagementPlatform = v;
  }
  if (auto it = j.find("DateOfConsentToConsentManagementPlatformString"); it != j.end() && it->is_string())
    d.DateOfConsentToConsentManagementPlatformString = it->get<std::string>();
}

// Turns local time into UTC ticks marked as local. For 01:00 on 1 January 1970 at an offset of
// 3600 seconds, the micros 3600000000 become 0, the ticks equal kUnixEpochTicks, and the top bit
// is set.
int64_t ConsentManager::ToBinaryDate(engine::DateTime local, int utcOffsetSeconds) {
  const int64_t utcMicros = local.micros - static_cast<int64_t>(utcOffsetSeconds) * 1000000;
  int64_t ticks = utcMicros * kTicksPerMicro + kUnixEpochTicks;
  // UTC can fall before year 1 when the local date is at its very start. Adding 2^62 keeps the
  // value out of the two kind bits; FromBinaryDate takes it off again.
  if (ticks < 0) ticks += kTicksCeiling;
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
}

// Reads a date back as local time. Local and UTC kinds both hold UTC ticks and get the offset
// passed in now, so a date written at +1 hour and read at +2 hours shows a clock time one hour
// later. With neither bit set, the ticks are used as they are.
std::optional<engine::DateTime> ConsentManager::FromBinaryDate(int64_t binary, int utcOffsetSeconds) {
  const uint64_t bits = static_cast<uint64_t>(binary);
  int64_t ticks = binary & kTicksMask;
  if (bits & kLocalMask) {
    // Ticks within a day of 2^62 are far above kMaxTicks, so they can only be the wrapped negative
    // values from ToBinaryDate.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    ticks += static_cast<int64_t>(utcOffsetSeconds) * 1000000 * kTicksPerMicro;
  } else if (bits & kUtcMask) {
    ticks += static_cast<int64_t>(utcOffsetSeconds) * 1000000 * kTicksPerMicro;
  }
  // Checked after the offset is added, since that step can push a date at either end out of range.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return engine::DateTime{(ticks - kUnixEpochTicks) / kTicksPerMicro};
}

engine::DateTime ConsentManager::AddMonths(engine::DateTime date, int months) {
  auto c = date.ToCivil();
  // Counts months from year 0, so the year carries over by division. 31 January 2023 plus 1 gives
  // 2023 * 12 + 0 + 1 = 24277, which is year 2023, month 2; the day is then cut from 31 to 28.
  int index = c.year * 12 + (c.month - 1) + months;
  const int year = index / 12, month = index % 12 + 1;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  auto out = engine::DateTime::FromCivil(year, month, std::min(c.day, last), c.hour, c.minute, c.second);
  // FromCivil takes whole seconds, so the fraction is added back here.
  out.micros += c.micro;
  return out;
}

void ConsentManager::ConsentData::SetConsentToConsentManagementPlatform(Status status, engine::DateTime now,
                                                                        int utcOffsetSeconds) {
  if (status == Status::Undefined) {
    // Clearing the date as well makes the getter return kMinDate, as if no choice had ever been
    // made.
    ConsentToConsentManagementPlatform = static_cast<int>(Status::Undefined);
    DateOfConsentToConsentManagementPlatformString.clear();
    return;
  }
  // Storing the same status again keeps its first date, so the months counted in RunPlatformFlow
  // run from the last change and not from the last refresh.
  if (static_cast<int>(status) == ConsentToConsentManagementPlatform) return;
  ConsentToConsentManagementPlatform = static_cast<int>(status);
  DateOfConsentToConsentManagementPlatformString = std::to_string(ToBinaryDate(now, utcOffsetSeconds));
}

engine::DateTime ConsentManager::ConsentData::GetDateOfConsentToConsentManagementPlatform(int utcOffsetSeconds) const {
  const std::string& text = DateOfConsentToConsentManagementPlatformString;
  if (text.empty()) return kMinDate;
  try {
    size_t used = 0;
    const long long binary = std::stoll(text, &used);
    // stoll stops at the first character that is not part of a number, so "12x" would pass as 12;
    // comparing lengths rejects it. Text without a number, or one too large, throws and ends in
    // the fallback below.
    if (used == text.size())
      if (auto date = FromBinaryDate(binary, utcOffsetSeconds)) return *date;
  } catch (const std::exception&) {
  }
  // An unreadable date counts as long ago, so the user is asked again.
  return kMinDate;
}

// --- Manager ---------------------------------------------------------------------------------

void from_json(const nlohmann::json& j, ConsentManager& m) {
  // A missing key keeps the member's present value.
  m.shouldShowConsentDialog = j.value("shouldShowConsentDialog", m.shouldShowConsentDialog);
}

ConsentManager::ConsentManager() = default;
ConsentManager::~ConsentManager() = default;

engine::DateTime ConsentManager::Now() const { return engine::Engine::Current().clock().Now(); }
int ConsentManager::UtcOffset() const { return engine::Engine::Current().clock().UtcOffsetSeconds(); }

void ConsentManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  LoadData();
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::Consent, [] {
    // Writing settings must not create the manager, so nothing is written while it is not loaded.
    if (!ConsentManager::IsLoaded()) return;
    Records::SetRecord(ConsentKey, nlohmann::json(ConsentManager::Instance().data()));
  });
  RegisterConsentReset();
  // The ad manager gets a plain yes or no, in which an undefined consent counts as no. It reads
  // the record on each query, so later changes are seen.
  Ads::AdManager::SetConsentQuery([] { return IsTrue(ConsentManager::Instance().GetConsentedToQuillon()); });
  SensitiveResion::ConnectToServices();
}

void ConsentManager::LoadData() {
  // Starts from a fresh record, so fields missing from the stored one get defaults and not values
  // left in memory.
  data_ = ConsentData{};
  if (auto j = Records::LoadRecord(ConsentKey)) from_json(*j, *data_);
}

ConsentManager::ConsentData& ConsentManager::Data() {
  if (!data_) LoadData();
  return *data_;
}

const ConsentManager::ConsentData& ConsentManager::data() { return Data(); }

void ConsentManager::SaveData() { Records::SaveRecord(ConsentKey, nlohmann::json(Data())); }

Ternary ConsentManager::GetConsentedToQuillon() { return Data().ConsentToQuillon; }

Status ConsentManager::GetConsentToConsentManagementPlatform() {
  return Data().GetConsentToConsentManagementPlatform();
}

bool ConsentManager::CanUpdateConsentManagementPlatformStatus() {
  return GetConsentToConsentManagementPlatform() == Status::Obtained;
}

// Changes memory only; the caller must call SaveData to keep the status.
void ConsentManager::SetCmpStatus(Status status) {
  Data().SetConsentToConsentManagementPlatform(status, Now(), UtcOffset());
}

void ConsentManager::ConsentToQuillon() {
  Data().ConsentToQuillon = Ternary::True;
  SaveData();
}

bool ConsentManager::IsSensitiveRegionForQuillon() {
  ConsentData& d = Data();
  // The first answer is stored and used from then on, even if the detected region changes, until
  // Reset deletes the record.
  if (IsDefined(d.IsSensitiveRegionForQuillon)) return IsTrue(d.IsSensitiveRegionForQuillon);
  const bool sensitive = SensitiveResion::IsSensitiveToPrivacy();
  d.IsSensitiveRegionForQuillon = ToTernary(sensitive);
  SaveData();
  return sensitive;
}

AppTrackingTransparencyStatus ConsentManager::GetAppTrackingTransparencyStatus() {
  return UserPrivacy::GetAppTrackingTransparencyStatus();
}

bool ConsentManager::UsesApplovinConsentFlow() {
  return HasApplovinMediation() && Ads::AdManager::Instance().UsesApplovinConsentFlow;
}

void ConsentManager::Reset() {
  Records::DeleteRecord(ConsentKey);
  ApplovinConsentChecker::Instance().Reset();
  IronsourceConsentChecker::Instance().Reset();
  MopubConsentChecker::Instance().Reset();
  // Dropped last, so the next Data() call loads again, finds no record and starts from defaults.
  data_.reset();
}

// --- The start's consent step -----------------------------------------------------------------

void ConsentManager::Activate(std::function<void()> done) {
  // The start-up's one consent step: a further call, while it runs or
  // after it ended, is ignored, so the chain behind `done` runs once.
  if (state_ != ActiveState::Idle) return;
  // Both the continuation and the state are set before a flow starts, because a flow can finish
  // within this call, for instance with no platform installed and consent already given. Finish
  // would return early if the state were still Idle.
  done_ = std::move(done);
  state_ = ActiveState::Activating;
  if (UsesApplovinConsentFlow())
    RunApplovinFlow();
  else
    RunPlatformFlow();
}

void ConsentManager::RunApplovinFlow() {
  if (IsNotTrue(GetConsentedToQuillon())) Dialogs().ShowIndicator();
  std::weak_ptr<char> alive = alive_;
  // The MAX SDK runs its own consent flow while it starts.
  Ads::AdManager::Instance().InitAdMediation(Once<bool>([this, alive](bool success) {
    PostToMain(alive, [this, success] {
      // A successful start counts as consent to Quillon, since the SDK's own flow has run by then.
      // After a failure our own dialog asks instead, unless consent was given earlier, and the
      // start-up goes on either way.
      if (success) {
        Data().ConsentToQuillon = Ternary::True;
        SetCmpStatus(Ads::AdManager::Instance().GetConsentManagementPlatformStatus());
        SaveData();
        Finish();
      } else if (IsNotTrue(GetConsentedToQuillon())) {
        Dialogs().ShowConsentDialog([this] {
          ConsentToQuillon();
          Finish();
        });
      } else {
        Finish();
      }
    });
  }));
}

void ConsentManager::RunPlatformFlow() {
  const Status stored = GetConsentToConsentManagementPlatform();
  const engine::DateTime since = Data().GetDateOfConsentToConsentManagementPlatform(UtcOffset());
  // Decides only whether the indicator is shown; the refresh runs regardless. On a first start the
  // date is kMinDate, so the period has long passed and the indicator appears.
  if (stored != Status::NotRequired && Now() > AddMonths(since, MonthsToReconfirm)) Dialogs().ShowIndicator();
  // The result is ignored on purpose of flow: a failed refresh still leads to the Quillon check
  // and then Finish, so start-up does not stop here.
  RefreshPlatformStatus(kStartRefresh, [this](bool) { CheckQuillonConsent([this] { Finish(); }); });
}

// Asks the platform for its current status and passes it to OnPlatformStatus. `how` sets whether
// open dialogs are hidden, whether an obtained status is stored and whether a dialog precedes the
// form. A missing platform or an error gives done(false) and leaves the stored status untouched.
void ConsentManager::RefreshPlatformStatus(PlatformRefresh how, std::function<void(bool)> doneIn) {
  auto done = Once<bool>(std::move(doneIn));
  auto ump = Ump();
  if (!ump) {
    engine::Log::Warning("ConsentManager: no consent-management platform is installed.");
    if (how.hidesDialogs) Dialogs().HideAll();
    done(false);
    return;
  }
  std::weak_ptr<char> alive = alive_;
  ump->RequestConsentInfoUpdate(
      false, Once<std::optional<std::string>>([this, alive, done, how](const std::optional<std::string>& error) {
        PostToMain(alive, [this, done, how, error] {
          if (how.hidesDialogs) Dialogs().HideAll();
          // The platform is fetched again because the slot may have been emptied while the request
          // was under way; OnPlatformStatus relies on this check when it uses Ump() directly.
          if (error || !Ump()) {
            done(false);
            return;
          }
          OnPlatformStatus(how, done);
        });
      }));
}

void ConsentManager::OnPlatformStatus(PlatformRefresh how, std::function<void(bool)> done) {
  switch (static_cast<Platform::UmpConsentStatus>(Ump()->GetConsentStatus())) {
    case Platform::UmpConsentStatus::NotRequired:
      SetCmpStatus(Status::NotRequired);
      SaveData();
      done(true);
      return;
    case Platform::UmpConsentStatus::Obtained:
      // Without storesObtained the record and its date stay as they were, though the refresh still
      // counts as a success.
      if (how.storesObtained) {
        SetCmpStatus(Status::Obtained);
        SaveData();
      }
      done(true);
      return;
    case Platform::UmpConsentStatus::Required:
      if (!how.showsPreDialog) {
        ShowPlatformForm(std::move(done));
        return;
      }
      // Leaving this dialog records consent to Quillon before the form opens, so the later
      // CheckQuillonConsent passes without a second dialog.
      Dialogs().ShowPreCMPDialog([this, done = std::move(done)] {
        ConsentToQuillon();
        ShowPlatformForm(done);
      });
      return;
    case Platform::UmpConsentStatus::Unknown: break;
  }
  done(false);
}

void ConsentManager::ShowPlatformForm(std::function<void(bool)> done) {
  auto ump = Ump();
  if (!ump) {
    done(false);
    return;
  }
  std::weak_ptr<char> alive = alive_;
  ump->LoadAndShowConsentFormIfRequired(
      Once<std::optional<std::string>>([this, alive, done = std::move(done)](const std::optional<std::string>& error) {
        PostToMain(alive, [this, done, error] {
          auto platform = Ump();
          if (error || !platform) {
            done(false);
            return;
          }
          const auto status = static_cast<Platform::UmpConsentStatus>(platform->GetConsentStatus());
          if (status == Platform::UmpConsentStatus::NotRequired) SetCmpStatus(Status::NotRequired);
          if (status == Platform::UmpConsentStatus::Obtained) SetCmpStatus(Status::Obtained);
          SaveData();
          // If the platform still reports Required or Unknown after the form, the stored status is
          // unchanged, so success here means that some defined status is on record, possibly an
          // earlier one.
          done(GetConsentToConsentManagementPlatform() != Status::Undefined);
        });
      }));
}

void ConsentManager::CheckQuillonConsent(std::function<void()> done) {
  // The region is looked up, and stored, only when consent is missing and shouldShowConsentDialog
  // is off. With that flag on, the dialog appears in every region.
  if (IsTrue(GetConsentedToQuillon()) || (!shouldShowConsentDialog && !IsSensitiveRegionForQuillon())) {
    done();
    return;
  }
  Dialogs().ShowConsentDialog([this, done = std::move(done)] {
    ConsentToQuillon();
    done();
  });
}

void ConsentManager::Finish() {
  // Lets the step end once; a call in any other state does nothing.
  if (state_ != ActiveState::Activating) return;
  // The SDK hears of consent only when the user gave it.
  if (HasApplovinMediation() && IsTrue(GetConsentedToQuillon())) ApplovinConsentChecker::Instance().SetConsentedAll();
  Dialogs().HideAll();
  state_ = ActiveState::Activated;
  // The continuation is moved out after the state has changed, so code run by it already sees
  // Activated and no captured data stays behind in done_.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

// --- Reviewing the CMP choice -------------------------------------------------------------------

void ConsentManager::UpdateConsentManagementPlatformStatus(std::function<void(bool)> doneIn) {
  auto done = Once<bool>(std::move(doneIn));
  // Only an obtained choice can be reviewed; with any other status the caller gets false and no
  // dialog opens.
  if (GetConsentToConsentManagementPlatform() != Status::Obtained) {
    done(false);
    return;
  }
  auto& dialogs = Dialogs();
  auto& texts = UI::LocalizationManager::Instance();
  dialogs.ShowIndicator();
  std::weak_ptr<char> alive = alive_;
  dialogs.ShowNative2ButtonsDialog(
      texts.Get("tidekit.consent.cmp.reset.title"), "", texts.Get("tidekit.consent.cmp.reset.reset"),
      texts.Get("tidekit.consent.cmp.reset.cancel"),
      [this, alive, done](int index) {
        if (alive.expired()) return;
        // Index 0 is the reset button; any other index leaves the stored choice as it is and
        // reports false.
        if (index != 0) {
          done(false);
          Dialogs().HideAll();
          return;
        }
        if (UsesApplovinConsentFlow())
          ReviewWithApplovin(done);
        else
          ReviewWithPlatform(done);
      },
      1);
}

void ConsentManager::ReviewWithApplovin(std::function<void(bool)> done) {
  std::weak_ptr<char> alive = alive_;
  Ads::AdManager::Instance().UpdateConsentManagementPlatformStatus(
      Once<bool, Status>([this, alive, done = std::move(done)](bool success, Status status) {
        PostToMain(alive, [this, done, success, status] {
          // On failure the old status and date stay on record.
          if (success) {
            SetCmpStatus(status);
            SaveData();
          }
          Dialogs().HideAll();
          done(success);
        });
      }));
}

void ConsentManager::ReviewWithPlatform(std::function<void(bool)> done) {
  auto ump = Ump();
  if (!ump) {
    Dialogs().HideAll();
    done(false);
    return;
  }
  // The choice is forgotten first, so what the platform answers now is it.
  ump->Reset();
  // Setting Undefined also clears the date. Otherwise a renewed Obtained would equal the stored
  // status and keep the old date.
  SetCmpStatus(Status::Undefined);
  SaveData();
  RefreshPlatformStatus(kReviewRefresh, std::move(done));
}

// --- Tracking -------------------------------------------------------------------------------------

void ConsentManager::CheckAppTrackingTransparency(std::function<void()> doneIn) {
  // Wrapped because `done` is handed to a dialog. It carries no result, so a caller must read the
  // tracking status itself.
  auto done = Once(std::move(doneIn));
  if (GetAppTrackingTransparencyStatus() == AppTrackingTransparencyStatus::Authorized) {
    done();
    return;
  }
  // Without consent to Quillon the preliminary dialog is used, and its continuation records that
  // consent; otherwise the tracking dialog is shown directly.
  if (IsNotTrue(GetConsentedToQuillon())) {
    Dialogs().ShowPreATTDialog([this, done] {
      ConsentToQuillon();
      done();
    });
  } else {
    Dialogs().ShowATTDialog(done);
  }
}

}  // namespace Tidekit::Consent
