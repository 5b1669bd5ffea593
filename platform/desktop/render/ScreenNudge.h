#pragma once
// ScreenNudge: what the window shows for the phone's vibration. Each
// vibration shakes the whole picture for a moment, a little and briefly for
// a light tap, more and longer for a heavy one, so a player at the desktop
// sees the haptic taps the game makes. It runs on the window's real time;
// kicks may come from any thread.
#include <mutex>

namespace platform::desktop {

class ScreenNudge {
 public:
  /// The largest offset at strength 1, in the game's pixels.
  static constexpr float kPixelsPerStrength = 6.0f;
  /// Stronger kicks are taken as this strong.
  static constexpr float kMaxStrength = 2.0f;

  struct Offset {
    float x = 0;  ///< game pixels, to the right
    float y = 0;  ///< game pixels, up
  };

  /// How long a nudge of `strength` lasts: 0.1 s plus 0.1 s per unit of
  /// strength (0.1 to 0.3 s).
  [[nodiscard]] static double DurationFor(float strength);

  /// Starts a nudge of `strength` (clamped to 0..kMaxStrength), unless the
  /// one under way is still larger; 0 or less does nothing.
  void Kick(float strength);
  /// Ends the nudge under way (the vibration was cancelled).
  void Cancel();
  /// Lets `seconds` of real time pass.
  void Advance(double seconds);

  /// The size of the shake now, in game pixels: strength ×
  /// kPixelsPerStrength at the kick, falling to 0 by its end.
  [[nodiscard]] float amplitude() const;
  /// Where the picture is now, within `amplitude()` of its place.
  [[nodiscard]] Offset offset() const;
  [[nodiscard]] bool active() const { return amplitude() > 0; }

 private:
  [[nodiscard]] float AmplitudeLocked() const;

  mutable std::mutex mutex_;
  float strength_ = 0;
  double duration_ = 0;
  double age_ = 0;
};

}  // namespace platform::desktop
