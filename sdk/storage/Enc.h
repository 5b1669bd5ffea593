#pragma once
// Enc: the string cipher of the encrypted store. AES-256-CBC with PKCS#7
// padding; key and initialisation vector come from PBKDF2-HMAC-SHA1 (1000
// iterations) of the pass phrase and the UTF-8 bytes of the salt: the first
// 32 derived bytes are the key, the next 16 the IV. They are derived once,
// when the Enc is made, so one Enc encrypts the same text to the same
// ciphertext every time (which is what lets an encrypted key be looked up).
// Ciphertext travels as Base64 text. Safe to use from several threads.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tidekit::Storage {

class Enc {
 public:
  static constexpr int kIterations = 1000;

  Enc(std::string_view pass, std::string_view salt);
  ~Enc();
  Enc(const Enc&) = delete;
  Enc& operator=(const Enc&) = delete;

  /// UTF-8 bytes of the text, encrypted, as Base64.
  [[nodiscard]] std::string EncryptString(std::string_view sourceString) const;
  /// Base64-decoded, decrypted text; nothing when the text is not Base64 or
  /// does not decrypt with this key (wrong key, torn data, bad padding).
  [[nodiscard]] std::optional<std::string> DecryptString(std::string_view sourceString) const;

  /// Raw forms, for callers that keep bytes.
  [[nodiscard]] std::string EncryptBytes(std::string_view plain) const;
  [[nodiscard]] std::optional<std::string> DecryptBytes(std::string_view cipher) const;

  [[nodiscard]] static std::string Base64Encode(std::string_view bytes);
  [[nodiscard]] static std::optional<std::string> Base64Decode(std::string_view text);

 private:
  std::array<uint8_t, 32> key_{};
  std::array<uint8_t, 16> iv_{};
};

}  // namespace Tidekit::Storage
