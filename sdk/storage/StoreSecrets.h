#pragma once
// The pass phrases and salt of the encrypted store. They are build settings
// (CMake cache values TIDEKIT_PREFS_PASSPHRASE, TIDEKIT_PREFS_SALT and
// TIDEKIT_STORAGE_PASSPHRASE); every build that must read earlier data has
// to be built with the same values. Never log or show them.
#include <string_view>

namespace Tidekit::Storage::Secrets {

[[nodiscard]] std::string_view PrefsPassphrase();
[[nodiscard]] std::string_view PrefsSalt();
[[nodiscard]] std::string_view StoragePassphrase();

}  // namespace Tidekit::Storage::Secrets
