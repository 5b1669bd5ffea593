#pragma once
// Facts about the running build and platform that the analytics wrappers
// branch on, read from the engine's application facts.
namespace Tidekit::Analytics {

/// A development (debug) build: the engine's application says so, or, with
/// no engine running, the build was configured as one.
[[nodiscard]] bool IsDebugBuild();
[[nodiscard]] bool IsAndroid();
[[nodiscard]] bool IsEditor();

}  // namespace Tidekit::Analytics
