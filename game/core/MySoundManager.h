#pragma once
// MySoundManager: the game's sound effects, one audio source each, all below
// the manager's object, which lives across scene loads. The global mute is a
// plain preference ("Mute", 1 = muted).
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class AudioSource;
}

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

  /// Every audio source below the manager's object, collected when it starts.
  std::vector<engine::Ref<engine::AudioSource>> audioSources;

  [[nodiscard]] bool Mute() const;
  void SetMute(bool mute);
  /// Plays the drill at 0.1 and fades it to 0 in 1 s (quartic ease-in);
  /// every strike starts again from 0.1.
  void PalyDrill();

  void Start() override;

 private:
  void CollectSources();
};

}  // namespace Velmora
