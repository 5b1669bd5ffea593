// The store's cipher and its Base64. Any text: decoding and decrypting
// never crash and either refuse or give bytes; whatever decodes encodes
// back to a text that decodes to the same bytes; any bytes encode and
// encrypt to a text that comes back as those bytes.
#include "fuzz/FuzzSupport.h"
#include "sdk/storage/Enc.h"

using Tidekit::Storage::Enc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Key derivation is slow on purpose (PBKDF2): one cipher for the run.
  static const Enc enc("FuzzPassPhrase0001abcdEF", "FuzzSaltValue00001ghijKL");
  const std::string_view text = fuzzsupport::Text(data, size);

  const std::string encoded = Enc::Base64Encode(text);
  auto decoded = Enc::Base64Decode(encoded);
  fuzzsupport::Require(decoded && *decoded == text, "Base64 of the bytes does not decode to them");

  if (auto bytes = Enc::Base64Decode(text)) {
    auto again = Enc::Base64Decode(Enc::Base64Encode(*bytes));
    fuzzsupport::Require(again && *again == *bytes, "decoded bytes do not survive encode and decode");
  }

  const std::string cipher = enc.EncryptString(text);
  auto plain = enc.DecryptString(cipher);
  fuzzsupport::Require(plain && *plain == text, "an encrypted text does not decrypt to itself");
  auto raw = enc.DecryptBytes(enc.EncryptBytes(text));
  fuzzsupport::Require(raw && *raw == text, "encrypted bytes do not decrypt to themselves");

  // Torn, foreign or random ciphertext: refused or read, never a crash.
  (void)enc.DecryptString(text);
  (void)enc.DecryptBytes(text);
  return 0;
}
