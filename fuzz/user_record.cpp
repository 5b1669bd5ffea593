// The user record "UserData" as the start-up and the game use it: loaded
// from the encrypted store, its first-launch facts filled in, a login day
// counted, a game played and cleared, a session and a continue counted, the
// time since install read by the show conditions. Any stored text: no crash
// (UBSan stops the run on an overflowing counter), and what is saved reads
// back to the same record.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"
#include "sdk/storage/EncryptedPrefs.h"

using Tidekit::User::UserDataManager;

namespace {

nlohmann::json RecordOf(const UserDataManager::UserData& d) {
  nlohmann::json j;
  to_json(j, d);
  return j;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NextInput();
  static const bool started = [] {
    (void)fuzzsupport::Host();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    return true;
  }();
  (void)started;
  Tidekit::IOUtility::EncryptedPrefs::SetEncryptedString(UserDataManager::UserDataKey, fuzzsupport::Text(data, size));
  UserDataManager::ResetInstance();
  UserDataManager& users = UserDataManager::Instance();
  (void)users.Login();
  (void)users.IncrementGamePlayCount(true, 1);
  (void)users.IncrementGamePlayCount(false, 1);
  users.IncrementTotalSessions();
  users.IncrementContinueCount(1);
  (void)users.GetTimeSpanFromInstall();
  users.CheckDailyActivationEvent();
  users.CheckStageClearEvent(users.GetTotalClearedGames());

  const nlohmann::json saved = RecordOf(users.data());
  auto stored = Tidekit::Records::LoadRecord(UserDataManager::UserDataKey);
  fuzzsupport::Require(stored.has_value(), "the saved user record does not read back");
  UserDataManager::UserData again;
  from_json(*stored, again);
  fuzzsupport::Require(RecordOf(again) == saved, "the user record changed on save and load");
  UserDataManager::ResetInstance();
  return 0;
}
