#pragma once
// Ternary: a three-valued flag (false, not known yet, true), with the logic
// the consent and region checks use. Undefined stays undefined through And,
// Or and Xor; Value() of Undefined is a programming error.
#include <cstdint>

namespace Tidekit {

enum class Ternary : int8_t { False = -1, Undefined = 0, True = 1 };

[[nodiscard]] constexpr Ternary ToTernary(bool value) { return value ? Ternary::True : Ternary::False; }
[[nodiscard]] constexpr bool IsUndefined(Ternary v) { return v == Ternary::Undefined; }
[[nodiscard]] constexpr bool IsDefined(Ternary v) { return v != Ternary::Undefined; }
[[nodiscard]] constexpr bool IsTrue(Ternary v) { return v == Ternary::True; }
[[nodiscard]] constexpr bool IsNotTrue(Ternary v) { return v != Ternary::True; }
[[nodiscard]] constexpr bool IsFalse(Ternary v) { return v == Ternary::False; }
[[nodiscard]] constexpr bool IsNotFalse(Ternary v) { return v != Ternary::False; }

/// True for True, false for False; throws std::logic_error for Undefined.
[[nodiscard]] bool Value(Ternary v);

[[nodiscard]] constexpr Ternary Not(Ternary v) {
  return v == Ternary::True ? Ternary::False : v == Ternary::False ? Ternary::True : Ternary::Undefined;
}
[[nodiscard]] constexpr Ternary And(Ternary a, Ternary b) {
  if (IsUndefined(a) || IsUndefined(b)) return Ternary::Undefined;
  return ToTernary(IsTrue(a) && IsTrue(b));
}
[[nodiscard]] constexpr Ternary Or(Ternary a, Ternary b) {
  if (IsUndefined(a) || IsUndefined(b)) return Ternary::Undefined;
  return ToTernary(IsTrue(a) || IsTrue(b));
}
[[nodiscard]] constexpr Ternary Xor(Ternary a, Ternary b) {
  if (IsUndefined(a) || IsUndefined(b)) return Ternary::Undefined;
  return ToTernary(IsTrue(a) != IsTrue(b));
}
/// Stores `value` into the caller's variable.
constexpr void Set(Ternary& v, Ternary value) { v = value; }

}  // namespace Tidekit
