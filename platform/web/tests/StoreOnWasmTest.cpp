// The store in the browser build, under node: its cipher gives the known
// answers (PBKDF2-HMAC-SHA1 from Python's hashlib, AES-256-CBC and Base64
// from the openssl command, the same texts the desktop's test computes),
// and a store written, spoiled and read again behaves as on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/storage/Enc.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"

namespace {

using Tidekit::Storage::Enc;
using Tidekit::Storage::KeyValueStore;
using Tidekit::Storage::ObjectStorage;

TEST(StoreOnWasm, CipherGivesTheKnownAnswers) {
  const Enc enc("Kat0Pass1Phrase2Of24Char", "Kat0Salt1Text2Of24Chars0");
  struct Case {
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"Stage", "AoL8MlKp5ZzPpyFx3iFo+g=="},
      {"12345", "nlZ9eFZVUe/reWM/neazYw=="},
      {"a longer text that spans several AES blocks \xc3\xa9\xe2\x82\xac",
       "ROgXxSjqR4y0xRIfOagzWlRNNwY2w2wTw6lESz17hVF9SXSFfkOQqJziLHXebdpgz/dl5Cwb7gm1FnZSe+U+RQ=="},
      {"", "Tkl5DOCjBiIGDqNkCTEsYA=="},
      {"exactly16bytes!!", "LCwB3IXXAZDIQ/X1ebeDYj7snRwZmvWoBBdnH7WI2kI="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enc.EncryptString(c.plain), c.cipher) << c.plain;
    EXPECT_EQ(enc.DecryptString(c.cipher), std::optional<std::string>(c.plain)) << c.plain;
  }
  EXPECT_FALSE(enc.DecryptString("AoL8MlKp5ZzPpyFx3iFo+g").has_value());
}

class StoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("velmora-web-" + std::to_string(++counter_));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  ObjectStorage Storage() const {
    return ObjectStorage("Stores", [d = dir_.string()] { return d; });
  }
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

TEST_F(StoreFiles, ValuesSurviveAReopenAndASpoiledFileIsSetAside) {
  {
    KeyValueStore store("Progress", Storage());
    store.Set("Stage", 7);
    store.Set("Ratio", 0.0008);
    store.Set("Name", "Dr. \xc3\x89lise");
  }
  {
    KeyValueStore store("Progress", Storage());
    store.Load();
    EXPECT_EQ(store.GetInt("Stage"), 7);
    EXPECT_EQ(store.GetDouble("Ratio"), 0.0008);
    EXPECT_EQ(store.GetString("Name"), "Dr. \xc3\x89lise");
  }
  // Spoil every file of the store; a load sets it aside and reads empty.
  int spoiled = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (!entry.is_regular_file()) continue;
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "\x01\x02 not a store";
    ++spoiled;
  }
  ASSERT_GT(spoiled, 0);
  KeyValueStore store("Progress", Storage());
  store.Load();
  EXPECT_EQ(store.lastLoad(), ObjectStorage::ReadStatus::SetAside);
  EXPECT_EQ(store.Count(), 0u);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_GE(files, 1) << "the spoiled file is kept aside, not deleted";
}

}  // namespace
