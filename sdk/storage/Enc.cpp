/*
 * Derives one AES key and IV from a pass phrase and salt, then turns text into Base64 ciphertext
 * and back with them. EncryptString runs EncryptBytes and then Base64Encode; DecryptString undoes
 * the two in reverse order and stops at the first that fails. Every libcrypto cipher call runs
 * under one process-wide lock, while the Base64 helpers touch no shared state and take none. A
 * failed encryption shows as an empty result, a failed decryption or decoding as nullopt.
 */
#include "sdk/storage/Enc.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace Tidekit::Storage {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// The browser's libcrypto is built without its own locking, and the store
// encrypts on the file writer's thread while others may decrypt on the main
// thread; one lock around every cipher call keeps both targets safe. The calls
// are short (a store is a few kilobytes), so nobody waits long.
std::mutex& EncOpenSslLock() {
  static std::mutex lock;
  return lock;
}

// Ranges follow the order of kAlphabet in Base64Encode: 'a' gives 26, '0' gives 52. The '=' sign
// gives -1 too, so the decoder must handle padding before it calls this.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Enc::Enc(std::string_view pass, std::string_view salt) {
  // One derivation yields both secrets: bytes 0 to 31 become the key, 32 to 47 the IV. Changing
  // the split, the hash or the iteration count makes existing ciphertext unreadable.
  uint8_t derived[48];
  const std::lock_guard<std::mutex> hold(EncOpenSslLock());
  PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), kIterations, EVP_sha1(), sizeof derived, derived);
  std::copy(derived, derived + 32, key_.begin());
  std::copy(derived + 32, derived + 48, iv_.begin());
  // OPENSSL_cleanse is used because a plain memset on a buffer about to go out of scope may be
  // optimised away.
  OPENSSL_cleanse(derived, sizeof derived);
}

Enc::~Enc() {
  OPENSSL_cleanse(key_.data(), key_.size());
  OPENSSL_cleanse(iv_.data(), iv_.size());
}

std::string Enc::EncryptBytes(std::string_view plain) const {
  const std::lock_guard<std::mutex> hold(EncOpenSslLock());
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  // PKCS#7 adds 1 to 16 bytes, so 16 extra are enough: 5 bytes encrypt to 16, and 16 bytes to 32.
  // Even empty text makes one full block, so an empty result can only mean failure.
  std::string out(plain.size() + 16, '\0');
  int len1 = 0;
  int len2 = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len1,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) != 1) {
    return {};
  }
  out.resize(static_cast<size_t>(len1) + static_cast<size_t>(len2));
  return out;
}

std::optional<std::string> Enc::DecryptBytes(std::string_view cipher) const {
  // CBC output is whole 16-byte blocks and never empty, so other lengths are rejected before the
  // lock is taken.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  const std::lock_guard<std::mutex> hold(EncOpenSslLock());
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  std::string out(cipher.size() + 16, '\0');
  int len1 = 0;
  int len2 = 0;
  // The padding is checked in the Final call, so the bytes Update has written must not be used
  // until Final succeeds.
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len1,
                        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(len1) + static_cast<size_t>(len2));
  return out;
}

std::string Enc::EncryptString(std::string_view sourceString) const { return Base64Encode(EncryptBytes(sourceString)); }

std::optional<std::string> Enc::DecryptString(std::string_view sourceString) const {
  auto bytes = Base64Decode(sourceString);
  if (!bytes) return std::nullopt;
  return DecryptBytes(*bytes);
}

std::string Enc::Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The output starts as all '=', so the tail only overwrites the characters it has: "M" becomes
  // "TQ==" and "Ma" becomes "TWE=".
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t i = 0;
  size_t o = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t(in[i]) << 16;
    if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) out[o] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Enc::Base64Decode(std::string_view text) {
  // Whitespace (line breaks of wrapped Base64) is skipped; anything else
  // outside the alphabet, or padding in the wrong place, is an error.
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  int quad = 0;
  int padding = 0;
  for (unsigned char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      // Padding can only stand third or fourth in a group of four.
      if (quad < 2) return std::nullopt;
      ++padding;
      ++quad;
      if (quad == 4) quad = 0;
      continue;
    }
    if (padding > 0) return std::nullopt;
    int v = Base64Value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    quad = (quad + 1) % 4;
    // At most one byte is ready per character. For "TWE=", 'W' brings 12 bits, giving 'M' with 4
    // left; 'E' makes 10, giving 'a' with 2 left. Older bits stay in acc but are masked off.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // An incomplete last group means the text was cut short or lacks its padding.
  if (quad != 0) return std::nullopt;
  return out;
}

}  // namespace Tidekit::Storage
