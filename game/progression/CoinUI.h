#pragma once
// CoinUI: the coin counter of the HUD. It pays a stage's reward once per
// scene (the scene is loaded again for every stage) and counts its label up
// or down to the saved balance; the balance itself is saved at once.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace Velmora {

class CoinUI : public engine::Behaviour {
 public:
  /// The label showing the balance.
  engine::Ref<engine::Text> _Text;
  /// Set by the first AddCoin of the scene; later payments are refused.
  bool Added = false;

  /// Seconds the label takes to count to the new balance.
  static constexpr float CountDuration = 1.0f;

  void Start() override;
  /// Writes the balance as a plain decimal integer ("12345").
  void SetCoin(int coin);
  /// Pays `addCoin` (saved at once), launches the clear screen's flying
  /// coins and returns the label's count-up. Once per scene: a second call
  /// returns an empty sequence and changes nothing.
  engine::Sequence AddCoin(int addCoin);
  /// Takes `subCoin` (saved at once; the caller checked HasCoin) and returns
  /// the label's count-down. No once-per-scene guard, no flying coins.
  engine::Sequence SubCoin(int subCoin);

 private:
  engine::Sequence CountLabel(int from, int to);
};

}  // namespace Velmora
