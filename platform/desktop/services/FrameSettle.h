#pragma once
// How the frame hook of a local stand-in service (the ad network, the
// consent platform) meets the service's own threads before each frame.
namespace Tidekit::Desktop {

enum class FrameSettle {
  /// Wait until everything due by now has been reported, so a headless run
  /// (its clock a manual one) replays exactly. The wait is short on a
  /// system clock, but it is a wait on the main thread.
  Wait,
  /// Never wait: what falls due is reported on the service's threads and
  /// reaches the game through the main-thread dispatcher in a later frame.
  /// For a main thread that may not block, as a browser page's.
  Poll,
};

}  // namespace Tidekit::Desktop
