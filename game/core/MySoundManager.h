#pragma once
// MySoundManager: the game's sound effects, one audio source each, all below
// the manager's object, which lives across scene loads. The tools' effects
// come from the scene; the sources of the game's moments (buttons, the
// clear, coins, purchases, reveals, the roulette, the VIP) and the
// background music the manager makes itself when the scene brings none. The
// music starts with the manager and loops for the whole run. The global mute
// is a plain preference ("Mute", 1 = muted) and silences the music with the
// rest.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Velmora {

class MySoundManager : public Tidekit::SingletonComponent<MySoundManager> {
 public:
  static constexpr std::string_view ClassName = "MySoundManager";
  static constexpr std::string_view MuteKey = "Mute";
  static constexpr float DrillVolume = 0.1f;
  static constexpr float DrillFadeSeconds = 1.0f;

  engine::Ref<engine::AudioSource> _Cut;
  engine::Ref<engine::AudioSource> _Drill;
  engine::Ref<engine::AudioSource> _Laser;
  engine::Ref<engine::AudioSource> _Earwax;
  engine::Ref<engine::AudioSource> _Coin;
  engine::Ref<engine::AudioSource> _Rock;
  engine::Ref<engine::AudioSource> _Gore;
  engine::Ref<engine::AudioSource> _EarwaxGold;
  engine::Ref<engine::AudioSource> _Hit;
  engine::Ref<engine::AudioSource> _Hose;
  engine::Ref<engine::AudioSource> _Scream;
  engine::Ref<engine::AudioSource> _Fizzy;
  // The game's moments.
  engine::Ref<engine::AudioSource> _Tap;
  engine::Ref<engine::AudioSource> _Fanfare;
  engine::Ref<engine::AudioSource> _Confetti;
  engine::Ref<engine::AudioSource> _CoinCount;
  engine::Ref<engine::AudioSource> _CoinLand;
  engine::Ref<engine::AudioSource> _Purchase;
  engine::Ref<engine::AudioSource> _Reveal;
  engine::Ref<engine::AudioSource> _RouletteTick;
  engine::Ref<engine::AudioSource> _RouletteStop;
  engine::Ref<engine::AudioSource> _VipArrive;
  engine::Ref<engine::AudioSource> _Music;

  [[nodiscard]] engine::AudioSource* Cut() const;
  [[nodiscard]] engine::AudioSource* Drill() const;
  [[nodiscard]] engine::AudioSource* Laser() const;
  [[nodiscard]] engine::AudioSource* Earwax() const;
  [[nodiscard]] engine::AudioSource* Coin() const;
  [[nodiscard]] engine::AudioSource* Rock() const;
  [[nodiscard]] engine::AudioSource* Gore() const;
  [[nodiscard]] engine::AudioSource* EarwaxGold() const;
  [[nodiscard]] engine::AudioSource* Hit() const;
  [[nodiscard]] engine::AudioSource* Hose() const;
  [[nodiscard]] engine::AudioSource* Scream() const;
  [[nodiscard]] engine::AudioSource* Fizzy() const;
  /// Any button tapped.
  [[nodiscard]] engine::AudioSource* Tap() const;
  /// The stage cleared.
  [[nodiscard]] engine::AudioSource* Fanfare() const;
  /// The clear's confetti bursting.
  [[nodiscard]] engine::AudioSource* Confetti() const;
  /// The coin counter running up.
  [[nodiscard]] engine::AudioSource* CoinCount() const;
  /// A flying coin reaching the counter.
  [[nodiscard]] engine::AudioSource* CoinLand() const;
  /// A room item bought or a floor upgraded.
  [[nodiscard]] engine::AudioSource* Purchase() const;
  /// A new tool or skin shown.
  [[nodiscard]] engine::AudioSource* Reveal() const;
  /// A peg of the stopping roulette passing the pointer.
  [[nodiscard]] engine::AudioSource* RouletteTick() const;
  /// The roulette at rest on its prize.
  [[nodiscard]] engine::AudioSource* RouletteStop() const;
  /// A VIP customer at the door.
  [[nodiscard]] engine::AudioSource* VipArrive() const;
  /// The background music (looping).
  [[nodiscard]] engine::AudioSource* Music() const;

  using Source = engine::AudioSource* (MySoundManager::*)() const;
  /// A source the manager makes when the scene gives none: its clip's name
  /// and length, its volume and whether it loops.
  struct OwnSource {
    std::string_view clip;
    float length;
    float volume;
    bool loop;
    engine::Ref<engine::AudioSource> MySoundManager::*field;
  };
  /// The moments' sources and the music, in that order.
  [[nodiscard]] static const std::vector<OwnSource>& OwnSources();

  /// Plays `source` once over whatever of it still sounds (taps, ticks and
  /// landing coins come in quick runs); nothing when there is no manager.
  static void PlayOnce(Source source);
  /// The update of a wheel's stopping spin: a tick each time a peg
  /// (every `RoulettePegDegrees` of z rotation) passes the pointer, at most
  /// one per `RouletteTickGap` seconds, so the ticks slow with the wheel.
  [[nodiscard]] static std::function<void()> RouletteTicks(engine::Transform& wheel);
  static constexpr float RoulettePegDegrees = 30.0f;
  static constexpr double RouletteTickGap = 0.05;

  /// Every audio source below the manager's object, collected when it starts.
  std::vector<engine::Ref<engine::AudioSource>> audioSources;

  [[nodiscard]] bool Mute() const;
  void SetMute(bool mute);
  /// Plays the drill at 0.1 and fades it to 0 in 1 s (quartic ease-in);
  /// every strike starts again from 0.1.
  void PalyDrill();

  void Start() override;

 protected:
  void InitValidly() override;

 private:
  void CollectSources();
  void MakeOwnSources();
};

}  // namespace Velmora
