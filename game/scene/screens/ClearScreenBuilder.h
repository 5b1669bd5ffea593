#pragma once
// ClearScreenBuilder: the stage clear screen — a card with "Ear clean!", the
// present box over the new-skin gauge, the tool gauge with the gift it fills
// towards, the coins won, and the reward choice (x3 by a rewarded ad, the
// roulette, or collect). The flying coins start from the reward.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class ClearUI;

class ClearScreenBuilder {
 public:
  /// The hidden "ClearUI" screen filling `screens`. Its flying coins travel
  /// on `coinLayer` and land on `landing`, the HUD counter's coin icon.
  static ClearUI& Build(engine::Transform& screens, engine::Transform& coinLayer, engine::Transform& landing);

 private:
  static void BuildSkinGauge(ClearUI& clear, engine::Transform& board);
  static void BuildToolGauge(ClearUI& clear, engine::Transform& board);
  static void BuildGiftIcons(ClearUI& clear, engine::Transform& gift);
  static void BuildCoinReward(ClearUI& clear, engine::Transform& board, engine::Transform& coinLayer,
                              engine::Transform& landing);
  static void BuildRewardChoice(ClearUI& clear, engine::Transform& panel);
  /// The icon of a tool or prize: a coloured disc with the tool's short name.
  static engine::GameObject& ToolIcon(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                                      float size, engine::Color color, const std::string& text,
                                      const std::string& sprite = "circle");
};

}  // namespace Velmora
