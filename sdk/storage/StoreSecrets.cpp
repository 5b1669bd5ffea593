/*
 * Returns the build's macros through functions, so callers need only the header; if any of the
 * three is undefined, compilation stops at the #error below.
 */
#include "sdk/storage/StoreSecrets.h"

#if !defined(TIDEKIT_PREFS_PASSPHRASE) || !defined(TIDEKIT_PREFS_SALT) || !defined(TIDEKIT_STORAGE_PASSPHRASE)
#error "The store's pass phrases and salt come from the build settings (see the top CMakeLists.txt)"
#endif

namespace Tidekit::Storage::Secrets {

std::string_view PrefsPassphrase() { return TIDEKIT_PREFS_PASSPHRASE; }
std::string_view PrefsSalt() { return TIDEKIT_PREFS_SALT; }
std::string_view StoragePassphrase() { return TIDEKIT_STORAGE_PASSPHRASE; }

}  // namespace Tidekit::Storage::Secrets
