/*
 * Follows the encrypted preferences from their typed save and load calls down to the file on disk.
 * A save changes a process-wide store and hands the file to a writer's thread, so tests that
 * inspect the file call Flush first. Dropping the cached stores stands in for a new run and makes
 * the next load read the file. Further tests cover values taken over from the engine's plain
 * preferences, deletion that spares the settings, and a damaged file.
 */
#include "sdk/storage/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Files.h"
#include "engine/app/PlayerPrefs.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/StoreSecrets.h"
#include "sdk/storage/StoreToolsSupport.h"

namespace {

using Prefs = Tidekit::IOUtility::EncryptedPrefs;
using Tidekit::IOUtility::SettingsRecord;

// Stored as JSON under the field names, so renaming a field would orphan values already saved. A
// field absent from the JSON takes its value from a default-constructed Record.
struct Record {
  std::string name;
  int count = 0;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Record, name, count)
};

class EncryptedPrefsTest : public ::testing::Test {
 protected:
  // Has to stay above storeFile: members initialise in declaration order, and storeFile asks the
  // host for its directory.
  Tidekit::testing::SdkTestHost sdk;
  std::string storeFile = sdk->dataDir() + "/ObjectStorage/PlayerPrefsKVS";

  /// What a fresh run reads from the file.
  void Restart() { Tidekit::Storage::KeyValueStoreRepository::Default().Clear(); }
};

TEST_F(EncryptedPrefsTest, EveryTypeRoundTripsAcrossARun) {
  EXPECT_TRUE(Prefs::SaveEncryptedInt("Stage", 12));
  EXPECT_TRUE(Prefs::SaveEncryptedFloat("Volume", 0.3f));
  EXPECT_TRUE(Prefs::SaveEncryptedDouble("Revenue", 0.000123456789));
  EXPECT_TRUE(Prefs::SaveEncryptedBool("Vibration", false));
  EXPECT_TRUE(Prefs::SaveEncryptedString("Name", "Dr. Ear \xc3\xa9"));
  EXPECT_TRUE(Prefs::SaveEncryptedObject("AdData", Record{"ads", 3}));
  ASSERT_TRUE(Prefs::Flush());  // a save hands the file to the writer's thread
  EXPECT_TRUE(engine::files::Exists(storeFile));
  Restart();
  EXPECT_EQ(Prefs::LoadEncryptedInt("Stage"), 12);
  // Exact equality is intended: the stored text must carry enough digits to give back the same
  // float, and likewise the double below.
  EXPECT_EQ(Prefs::LoadEncryptedFloat("Volume"), 0.3f);
  EXPECT_EQ(Prefs::LoadEncryptedDouble("Revenue"), 0.000123456789);
  // With true as the default, a lost entry would show up here as true.
  EXPECT_FALSE(Prefs::LoadEncryptedBool("Vibration", true));
  EXPECT_EQ(Prefs::LoadEncryptedString("Name"), "Dr. Ear \xc3\xa9");
  auto rec = Prefs::LoadEncryptedObject<Record>("AdData");
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->name, "ads");
  EXPECT_EQ(rec->count, 3);
  EXPECT_FALSE(Prefs::LoadEncryptedObject<Record>("Missing").has_value());
}

TEST_F(EncryptedPrefsTest, KeysAndValuesAreStoredEncryptedAndFoundAgain) {
  Prefs::SaveEncryptedString("Coin", "500");
  const auto& enc = Prefs::enc();
  // An entry is looked up by the ciphertext of its name, so encrypting the same name twice must
  // agree or saved values could not be found.
  EXPECT_EQ(enc.EncryptString("Coin"), enc.EncryptString("Coin"));
  auto& store = Prefs::Store();
  ASSERT_EQ(store.Count(), 1u);
  // Name and value are encrypted one by one inside the store, before the file as a whole is
  // encrypted again.
  EXPECT_EQ(store.Entries()[0].first, enc.EncryptString("Coin"));
  EXPECT_EQ(store.Entries()[0].second, enc.EncryptString("500"));
  EXPECT_TRUE(Prefs::HasEncryptedKey("Coin"));
  ASSERT_TRUE(Prefs::Flush());
  std::string file = engine::files::ReadFile(storeFile).value_or("");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.find("Coin"), std::string::npos);
  Prefs::DeleteEncryptedKey("Coin");
  EXPECT_FALSE(Prefs::HasEncryptedKey("Coin"));
  // An empty key is refused: with Coin deleted, the count stays at 0.
  Prefs::SaveEncryptedInt("", 3);
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(EncryptedPrefsTest, BooleansAndNumbersReadOnlyWhatTheyWrote) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool boolDefault;
    bool expectedBool;
    int intDefault;
    int expectedInt;
  };
  // As a boolean, "1" is true and other non-empty text is false, even where the default is true,
  // as "true" and "2" show. Empty or absent text gives the default. As an integer, " 17 " is
  // accepted despite its blanks, while "1.5" and "true" give the default instead of a partial
  // number.
  for (Case c : {Case{"1", false, true, 0, 1}, Case{"0", true, false, 0, 0}, Case{"true", true, false, 4, 4},
                 Case{"2", true, false, 0, 2}, Case{"", true, true, 8, 8}, Case{nullptr, true, true, 6, 6},
                 Case{" 17 ", false, false, 0, 17}, Case{"1.5", false, false, 3, 3}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // Clears the previous case's text, so that the null case really finds nothing.
    Prefs::DeleteEncryptedKey("K");
    if (c.stored) Prefs::SetEncryptedString("K", c.stored);
    EXPECT_EQ(Prefs::LoadEncryptedBool("K", c.boolDefault), c.expectedBool);
    EXPECT_EQ(Prefs::LoadEncryptedInt("K", c.intDefault), c.expectedInt);
  }
  // A stored value that is not ciphertext reads as the default.
  Prefs::Store().Set(Prefs::enc().EncryptString("Broken"), "not-cipher");
  EXPECT_EQ(Prefs::LoadEncryptedInt("Broken", 11), 11);
}

TEST_F(EncryptedPrefsTest, ValuesOfEarlierVersionsMoveFromThePlainPreferences) {
  auto& plain = sdk->engine().prefs();
  // Older values come in two shapes: name and value both encrypted, or both in clear text.
  // LoadEncryptedInt finds the first by the encrypted name; the second is fetched through
  // LoadAndSaveEncryptedString.
  plain.SetString(Prefs::enc().EncryptString("OldEncrypted"), Prefs::enc().EncryptString("41"));
  plain.SetString("OldPlain", "hello");
  EXPECT_EQ(Prefs::LoadEncryptedInt("OldEncrypted"), 41);
  EXPECT_EQ(Prefs::LoadAndSaveEncryptedString("OldPlain"), "hello");
  // With the source wiped and the cached store dropped, the loads below can succeed only if the
  // earlier reads also copied the values into the encrypted store.
  plain.DeleteAll();
  Restart();
  EXPECT_EQ(Prefs::LoadEncryptedInt("OldEncrypted"), 41);
  EXPECT_EQ(Prefs::LoadEncryptedString("OldPlain"), "hello");
  EXPECT_EQ(Prefs::LoadEncryptedString("Nowhere", "d"), "d");
}

TEST_F(EncryptedPrefsTest, DeleteExceptSettingsKeepsTheRegisteredRecordsInOrder) {
  std::vector<std::string> order;
  // AdData is registered before Consent but expected to run after it, which shows that the order
  // does not come from registration.
  Prefs::RegisterSettingsRecord(SettingsRecord::AdData, [&] {
    order.push_back("AdData");
    Prefs::SaveEncryptedObject("AdData", Record{"ads", 9});
  });
  Prefs::RegisterSettingsRecord(SettingsRecord::Consent, [&] {
    order.push_back("consent");
    Prefs::SaveEncryptedString("consent", "granted");
  });
  Prefs::SaveEncryptedInt("Stage", 23);
  Prefs::SaveEncryptedObject("AdData", Record{"ads", 9});
  sdk->engine().prefs().SetInt("Mute", 1);

  // Wipes the encrypted entries and the engine's plain preferences, then lets the registered
  // callbacks write their records again. Stage has no callback and falls back to 0.
  Prefs::DeleteExceptSettings();
  EXPECT_EQ(order, (std::vector<std::string>{"consent", "AdData"}));
  EXPECT_FALSE(sdk->engine().prefs().HasKey("Mute"));
  Restart();
  EXPECT_EQ(Prefs::LoadEncryptedInt("Stage"), 0);
  // Nothing saved "consent" before the deletion, so this value proves that the callback's save
  // reached the store.
  EXPECT_EQ(Prefs::LoadEncryptedString("consent"), "granted");
  EXPECT_EQ(Prefs::LoadEncryptedObject<Record>("AdData")->count, 9);

  // Unlike the call above, this leaves no records behind: the store is still empty after a
  // restart.
  Prefs::DeleteAll();
  Restart();
  EXPECT_EQ(Prefs::Store().Count(), 0u);
}

TEST_F(EncryptedPrefsTest, ACorruptStoreIsSetAsideAndTheGameStillSaves) {
  Prefs::SaveEncryptedInt("Stage", 5);
  ASSERT_TRUE(engine::files::WriteFileAtomic(storeFile, "garbage"));
  Restart();
  // The default 1 differs from the 5 saved earlier, so the result shows that the old value is gone
  // and the store began empty.
  EXPECT_EQ(Prefs::LoadEncryptedInt("Stage", 1), 1);
  EXPECT_EQ(sdk->log().CountContaining("kept aside as " + storeFile + ".corrupt"), 1);
  // Setting the bad file aside must leave the store writable; the value 2 has to survive another
  // restart.
  EXPECT_TRUE(Prefs::SaveEncryptedInt("Stage", 2));
  Restart();
  EXPECT_EQ(Prefs::LoadEncryptedInt("Stage"), 2);
}

// The store file, and each entry in it, read back with python3's hashlib and
// the openssl command given the build's pass phrases.
TEST_F(EncryptedPrefsTest, TheStoreDecryptsWithStandardTools) {
  if (!Tidekit::testing::HaveStandardTools()) GTEST_SKIP() << "python3 and openssl are needed";
  Prefs::SaveEncryptedInt("Stage", 77);
  Prefs::SaveEncryptedString("Nick", "Ear Doc");
  ASSERT_TRUE(Prefs::Flush());  // the tools read the disk, not the writer's queue
  // Undoes two layers. The whole file is decrypted with the storage pass phrase and the salt
  // 'ObjectStorage', giving JSON with parallel lists; then every key and value is decrypted with
  // the preferences' own pass phrase and salt. The Python text sits inside the shell's double
  // quotes, so it uses single quotes throughout.
  const std::string script = R"(python3 -c "
import base64,hashlib,json,os,subprocess,sys
def dec(p,s,text):
    d=hashlib.pbkdf2_hmac('sha1',p.encode(),s.encode(),1000,48)
    r=subprocess.run(['openssl','enc','-d','-aes-256-cbc','-K',d[:32].hex(),'-iv',d[32:].hex()],input=base64.b64decode(text),capture_output=True,check=True)
    return r.stdout.decode()
store=json.loads(dec(os.environ['SP'],'ObjectStorage',open(os.environ['FILE']).read()))
for k,v in zip(store['keys'],store['values']):
    sys.stdout.write(dec(os.environ['PP'],os.environ['PS'],k)+'='+dec(os.environ['PP'],os.environ['PS'],v)+'\n')
")";
  namespace S = Tidekit::Storage::Secrets;
  // Pass phrases and path go in through the environment, which keeps them out of the command text.
  auto out = Tidekit::testing::RunTool(script, {{"SP", std::string(S::StoragePassphrase())},
                                                {"PP", std::string(S::PrefsPassphrase())},
                                                {"PS", std::string(S::PrefsSalt())},
                                                {"FILE", storeFile}});
  ASSERT_TRUE(out.has_value());
  // Entries come back in the order they were saved, and the integer is held as the text 77.
  EXPECT_EQ(*out, "Stage=77\nNick=Ear Doc\n");
}

}  // namespace
