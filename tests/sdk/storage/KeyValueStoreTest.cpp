/*
 * Drives the key-value store, and the object storage beneath it, through real files. With AutoSave
 * on, a Set changes the entries in memory and writes the file at once; a second store opened by
 * Fresh() then shows what arrived on disk. Content that cannot be decoded is moved aside and the
 * store starts empty, while a failed write leaves the store dirty so that a later Save can finish
 * the job. The serialised form is also tested alone, without files.
 */
#include "sdk/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Files.h"
#include "sdk/storage/Enc.h"
#include "tests/sdk/storage/SampleStoreFixture.h"

namespace {

using Tidekit::Storage::KeyValueStore;
using Tidekit::Storage::ObjectStorage;

// Adds nothing of its own; it gives the shared fixture this suite's name. The storage, the file
// path, dataDir and Fresh() are inherited.
class KeyValueStoreTest : public velmora_test::SampleStoreFixture {};

TEST_F(KeyValueStoreTest, TypedValuesRoundTripThroughTheFileInOrder) {
  KeyValueStore s("Sample", storage);
  s.Set("int", 42);
  s.Set("float", 0.1f);
  // Far below the range of float: passing through a float on the way would turn it into 0.
  s.Set("double", 2.5e-300);
  s.Set("bool", true);
  s.Set("text", "tab\there \"quoted\" \xc3\xa9");
  s.Set("int", -7);  // keeps its place

  KeyValueStore r = Fresh();
  EXPECT_EQ(r.GetInt("int"), -7);
  EXPECT_EQ(r.GetFloat("float"), 0.1f);
  EXPECT_EQ(r.GetDouble("double"), 2.5e-300);
  EXPECT_TRUE(r.GetBool("bool"));
  EXPECT_EQ(r.GetString("text"), "tab\there \"quoted\" \xc3\xa9");
  std::vector<std::string> order;
  for (auto& [k, v] : r.Entries()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"int", "float", "double", "bool", "text"}));
}

TEST_F(KeyValueStoreTest, TextThatDoesNotParseGivesTheDefault) {
  KeyValueStore s("Sample", storage);
  // A number followed by other text is refused whole, so GetInt gives the default 5 and not 12.
  s.Set("v", "12abc");
  // Here "1" does not read as true, whereas LoadEncryptedBool in the encrypted preferences takes
  // "1" for true.
  s.Set("b", "1");
  EXPECT_EQ(s.GetInt("v", 5), 5);
  EXPECT_EQ(s.GetFloat("v", 1.5f), 1.5f);
  EXPECT_EQ(s.GetBool("b", false), false);
  EXPECT_EQ(s.GetInt("missing", 9), 9);
  EXPECT_EQ(s.GetString("missing", "d"), "d");
}

TEST_F(KeyValueStoreTest, MultiKeysScopeWritesOnceAtItsEnd) {
  KeyValueStore s("Sample", storage);
  s.Set("a", 1);
  // The file as it stands with a = 1; comparing against it inside the scope shows whether anything
  // was written early.
  std::string before = *engine::files::ReadFile(file);
  s.SetMultiKeysScope([&] {
    s.Set("a", 2);
    s.Set("b", 3);
    EXPECT_TRUE(s.Save());  // waits for the scope
    // The end of an inner scope must not write either; the file changes when the outermost scope
    // closes.
    s.SetMultiKeysScope([&] { s.Remove("a"); });
    EXPECT_EQ(*engine::files::ReadFile(file), before);
  });
  // The scope must leave automatic saving on and nothing pending, or later Set calls would stay in
  // memory.
  EXPECT_TRUE(s.AutoSave);
  EXPECT_FALSE(s.isDirty());
  KeyValueStore r = Fresh();
  EXPECT_FALSE(r.HasKey("a"));
  EXPECT_EQ(r.GetInt("b"), 3);
}

TEST_F(KeyValueStoreTest, LoadWhileDirtyLogsAndTakesTheFile) {
  KeyValueStore s("Sample", storage);
  s.Set("a", 1);
  // Without automatic saving the next Set leaves the file at 1 and the store dirty with 2. Load
  // then discards the 2, logging that it does so.
  s.AutoSave = false;
  s.Set("a", 2);
  s.Load();
  EXPECT_TRUE(sdk->log().Contains("KVS:Sample is marked dirty"));
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(s.isDirty());
}

TEST_F(KeyValueStoreTest, AFileThatDoesNotDecodeIsSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<std::string(ObjectStorage&)> content;
  };
  // The cases fail at successive stages: bytes that are not Base64, ciphertext cut to 20
  // characters (15 bytes, less than a block), text that decrypts but is not JSON, lists of
  // different lengths, and entries that are numbers instead of strings.
  std::vector<Case> cases = {
      {"garbage", [](ObjectStorage&) { return std::string("\x01\x02 not a store"); }},
      {"torn",
       [](ObjectStorage& st) { return st.enc().EncryptString(R"({"keys":["a"],"values":["1"]})").substr(0, 20); }},
      {"not json", [](ObjectStorage& st) { return st.enc().EncryptString("{keys"); }},
      {"lists differ",
       [](ObjectStorage& st) { return st.enc().EncryptString(R"({"keys":["a","b"],"values":["1"]})"); }},
      {"not texts", [](ObjectStorage& st) { return st.enc().EncryptString(R"({"keys":[1],"values":[2]})"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A .corrupt file left by the previous case would push this one to a numbered name, and the
    // check on the kept content would then read the wrong file.
    std::filesystem::remove_all(storage.DirectoryPath());
    engine::files::CreateDirectories(storage.DirectoryPath());
    std::string bad = c.content(storage);
    ASSERT_TRUE(engine::files::WriteFileAtomic(file, bad));
    sdk->log().Clear();

    KeyValueStore s = Fresh();
    EXPECT_EQ(s.lastLoad(), ObjectStorage::ReadStatus::SetAside);
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(sdk->log().CountContaining("ObjectStorage: Key:Sample cannot be read"), 1);
    EXPECT_EQ(engine::files::ReadFile(file + ".corrupt"), bad);  // kept, not deleted
    // The old name is free again, so a normal save must work and be readable by another store.
    s.Set("fresh", 1);
    EXPECT_EQ(Fresh().GetInt("fresh"), 1);
  }
}

TEST_F(KeyValueStoreTest, ASecondSetAsideKeepsTheFirst) {
  engine::files::CreateDirectories(storage.DirectoryPath());
  ASSERT_TRUE(engine::files::WriteFileAtomic(file, "first"));
  (void)Fresh();
  ASSERT_TRUE(engine::files::WriteFileAtomic(file, "second"));
  (void)Fresh();
  EXPECT_EQ(engine::files::ReadFile(file + ".corrupt"), std::string("first"));
  // A taken name gets a numbered suffix; overwriting .corrupt would destroy the first kept file.
  EXPECT_EQ(engine::files::ReadFile(file + ".corrupt.1"), std::string("second"));
}

TEST_F(KeyValueStoreTest, AFailedWriteIsReportedAndKeptDirty) {
  KeyValueStore s("Sample", storage);
  s.Set("a", 1);
  // A directory where the file should be makes the rename fail.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file + "/blocker");
  // This Set tries to save and fails, and the Save below fails again: two failures, one log
  // message.
  s.Set("a", 2);
  EXPECT_TRUE(s.isDirty());
  EXPECT_FALSE(s.Save());
  // Told once, not at every save that fails after it.
  EXPECT_EQ(sdk->log().CountContaining("ObjectStorage: Key:Sample was not saved"), 1);
  std::filesystem::remove_all(file);
  // The value 2 was kept in memory, so once the path is clear a plain Save writes it without
  // another Set.
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(Fresh().GetInt("a"), 2);
}

TEST_F(KeyValueStoreTest, SavesThatFailAndSucceedByTurnsAreToldOnce) {
  // As on a full disk, where a smaller file fits after a larger one did not.
  KeyValueStore s("Sample", storage);
  // The counter is static and may already hold failures from other tests, so the check uses the
  // difference.
  const long failedBefore = ObjectStorage::FailedSaves();
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file + "/blocker");
    s.Set("a", round);
    EXPECT_FALSE(s.Save());
    std::filesystem::remove_all(file);
    EXPECT_TRUE(s.Save());
  }
  // A success between two failures does not bring the message back, although the counter below
  // still records all six failures.
  EXPECT_EQ(sdk->log().CountContaining("was not saved"), 1);
  // Set and Save each tried and failed in every round; the process end hears of it.
  EXPECT_EQ(ObjectStorage::FailedSaves() - failedBefore, 6);
  EXPECT_EQ(Fresh().GetInt("a"), 2);
}

TEST(KeyValueStoreFormatTest, AnyTextSurvivesTheFileForm) {
  struct Case {
    std::string text;
    std::string readBack;
  };
  // Valid UTF-8 and control characters come back unchanged; in broken sequences each offending
  // byte becomes one U+FFFD (EF BF BD). The surrogate ED A0 80 thus gives three of them, and the
  // cut E2 82 gives two. The text with a NUL states its length of 28, because a constructor taking
  // a C string would stop at the NUL.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
      {std::string("nul \0 bell \a tab \t newline \n", 28), std::string("nul \0 bell \a tab \t newline \n", 28)},
      {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      // Lead bytes 0xF5-0xFF start no UTF-8 sequence, whatever follows them.
      {"\xfa\xad\xad", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf5\x80\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xff\xbf\xbf!", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!"},
      // Overlong forms and code points past U+10FFFF are no UTF-8 either;
      // U+10FFFF itself is.
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf0\x80\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"max \xf4\x8f\xbf\xbf", "max \xf4\x8f\xbf\xbf"},
      {"\x1f\x7f\b\f\r", "\x1f\x7f\b\f\r"},
  };
  for (const Case& c : cases) {
    // The same text serves as key and value, so both sides of an entry go through the same
    // escaping and repair.
    std::string json = KeyValueStore::Serialize({{c.text, c.text}});
    auto parsed = KeyValueStore::Parse(json);
    ASSERT_TRUE(parsed.has_value()) << json;
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ((*parsed)[0].first, c.readBack);
    EXPECT_EQ((*parsed)[0].second, c.readBack);
  }
}

TEST_F(KeyValueStoreTest, PlainStorageWritesReadableJson) {
  // The lambda holds its own copy of the directory path and does not depend on the fixture's
  // member.
  ObjectStorage plain("Plain", [d = dataDir] { return d; });
  plain.EncryptData = false;
  KeyValueStore s("Sample", plain);
  s.Set("k", "v");
  // Fixes the exact file form: two parallel lists, paired by index, with no spaces.
  EXPECT_EQ(engine::files::ReadFile(plain.PathOf("Sample")), std::string(R"({"keys":["k"],"values":["v"]})"));
}

}  // namespace
