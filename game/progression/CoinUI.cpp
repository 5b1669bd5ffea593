/*
 * Shows GameMaster's balance at start and, on a payment, changes the balance first and then
 * animates only the label between the old and new amounts. Cutting the returned sequence short
 * therefore affects the display, not the coins.
 */
#include "game/progression/CoinUI.h"

#include <string>

#include "engine/core/WeakCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ClearUI.h"
#include "game/ui/UIManager.h"

namespace Velmora {

void CoinUI::Start() {
  if (GameMaster* gm = GameMaster::Instance()) SetCoin(gm->Coin());
}

void CoinUI::SetCoin(int coin) {
  if (engine::Text* t = _Text.get()) t->text = std::to_string(coin);
}

engine::Sequence CoinUI::CountLabel(int from, int to) {
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Int(from, to, CountDuration, engine::WeakCall(this, &CoinUI::SetCoin)));
  seq.SetTarget(this);
  return seq;
}

engine::Sequence CoinUI::AddCoin(int addCoin) {
  if (Added) return engine::Sequence::Create();
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return engine::Sequence::Create();
  // Set only once a GameMaster is found, so a call without one doesn't use up the scene's single
  // payment.
  Added = true;
  MySoundManager::PlayOnce(&MySoundManager::CoinCount);
  // Reading the balance on both sides of the change makes the label end on the real total: if 100
  // becomes 150, it counts from 100 to 150.
  const int before = gm->Coin();
  gm->AddCoin(addCoin);
  const int after = gm->Coin();
  if (UIManager* ui = UIManager::Instance())
    if (Velmora::ClearUI* clear = ui->ClearUI()) clear->MoveCoin();
  return CountLabel(before, after);
}

engine::Sequence CoinUI::SubCoin(int subCoin) {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return engine::Sequence::Create();
  const int before = gm->Coin();
  gm->SubCoin(subCoin);
  return CountLabel(before, gm->Coin());
}

}  // namespace Velmora
