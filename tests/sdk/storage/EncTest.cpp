/*
 * Checks the string cipher and its Base64 coding against results computed elsewhere: python3 and
 * openssl for the cipher, fixed pairs for Base64. It also covers repeatability, a different salt
 * and malformed input. Where the tools are not installed the comparison is skipped and the other
 * tests still run.
 */
#include "sdk/storage/Enc.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/storage/StoreToolsSupport.h"

namespace {

using Tidekit::Storage::Enc;

// Key and IV from Python's hashlib (PBKDF2-HMAC-SHA1, 1000 rounds, 48 bytes),
// the cipher from the openssl command, Base64 from openssl as well.
std::optional<std::string> IndependentEncrypt(const std::string& pass, const std::string& salt,
                                              const std::string& plain) {
  // Texts travel in environment variables, so quotes or spaces in them need no shell escaping. Of
  // the 48 derived bytes the first 32 are the key and the last 16 the IV; -A keeps the Base64 on
  // one line.
  const std::string script =
      "python3 -c \""
      "import hashlib,os,subprocess,sys;"
      "d=hashlib.pbkdf2_hmac('sha1',os.environ['KAT_PASS'].encode(),os.environ['KAT_SALT'].encode(),1000,48);"
      "r=subprocess.run(['openssl','enc','-aes-256-cbc','-K',d[:32].hex(),'-iv',d[32:].hex(),'-base64','-A'],"
      "input=os.environ['KAT_PLAIN'].encode(),capture_output=True,check=True);"
      "sys.stdout.write(r.stdout.decode())\"";
  return Tidekit::testing::RunTool(script, {{"KAT_PASS", pass}, {"KAT_SALT", salt}, {"KAT_PLAIN", plain}});
}

TEST(EncTest, MatchesAnIndependentAesCbcPbkdf2Computation) {
  if (!Tidekit::testing::HaveStandardTools()) GTEST_SKIP() << "python3 and openssl are needed";
  const std::string pass = "Kat0Pass1Phrase2Of24Char";
  const std::string salt = "Kat0Salt1Text2Of24Chars0";
  Enc enc(pass, salt);
  // The last two are padding edges: the empty text still fills one 16-byte block, and a text of
  // exactly 16 bytes grows to two.
  for (std::string plain :
       {"Stage", "12345", "a longer text that spans several AES blocks \xc3\xa9\xe2\x82\xac", "", "exactly16bytes!!"}) {
    auto expected = IndependentEncrypt(pass, salt, plain);
    ASSERT_TRUE(expected.has_value()) << plain;
    EXPECT_EQ(enc.EncryptString(plain), *expected) << plain;
    EXPECT_EQ(enc.DecryptString(*expected), plain);
  }
}

TEST(EncTest, SameTextGivesTheSameCipherAndOtherKeysDoNotReadIt) {
  Enc a("PassA", "SaltA");
  Enc b("PassA", "SaltB");
  std::string c1 = a.EncryptString("Coin");
  // The IV is derived along with the key, so equal texts encrypt alike. The encrypted preferences
  // rely on this to find a key by its ciphertext.
  EXPECT_EQ(c1, a.EncryptString("Coin"));
  EXPECT_NE(c1, b.EncryptString("Coin"));
  // A wrong key can by chance leave valid padding, so the check is for a different result, not for
  // an empty one.
  EXPECT_NE(b.DecryptString(c1), std::optional<std::string>("Coin"));
}

TEST(EncTest, MalformedCipherTextReadsAsNothing) {
  Enc enc("Pass", "Salt");
  std::string good = enc.EncryptString("value");
  // Cutting 4 characters leaves 15 bytes, which is no whole block; "QUJD" decodes to 3 bytes;
  // appending "QQ==" puts data after the padding.
  for (std::string bad : {std::string("not base64 !"), std::string(""), good.substr(0, good.size() - 4),
                          std::string("QUJD"), good + "QQ==", std::string("Q===")}) {
    EXPECT_FALSE(enc.DecryptString(bad).has_value()) << bad;
  }
}

TEST(EncTest, Base64FollowsTheStandardAlphabet) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                 Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}, Case{"\xff\xfe", "//4="}}) {
    EXPECT_EQ(Enc::Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(Enc::Base64Decode(c.encoded), std::string(c.plain));
  }
  // Line breaks are skipped, but an incomplete group of four or padding before a data character is
  // refused.
  EXPECT_EQ(Enc::Base64Decode("Zm9v\nYmFy"), std::string("foobar"));
  EXPECT_FALSE(Enc::Base64Decode("Zm9").has_value());
  EXPECT_FALSE(Enc::Base64Decode("Zm=v").has_value());
}

}  // namespace
