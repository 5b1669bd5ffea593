// The autoplay bot with its shopping on, in a run set up as velmora sets up
// its own, from a fresh data directory: it
// spends the stages' coins on the clinic's floors, and what it spent is what
// the saved levels cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/VelmoraRunFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/core/GameTypes.h"
#include "game/core/MyPrefsManager.h"
#include "game/progression/ClinicRoomSkinFloorStation.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using Velmora::ClinicRoomSkinType;

class RoomShopE2E : public ::testing::Test {
 protected:
  RoomShopE2E() { engine::Log::UseConsole(false); }
  ~RoomShopE2E() override { engine::Log::UseConsole(true); }
  static int SavedInt(const std::string& key, int fallback) {
    return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(key, fallback);
  }
  /// What the floors' saved levels cost, level by level from 1.
  static int CostOfLevels() {
    int total = 0;
    for (ClinicRoomSkinType type :
         {ClinicRoomSkinType::Station, ClinicRoomSkinType::Furniture, ClinicRoomSkinType::Dector}) {
      const int level = SavedInt(Velmora::MyPrefsManager::ClinicRoomSkinLevelKey(type), 1);
      const std::vector<int>& costs = type == ClinicRoomSkinType::Station
                                          ? Velmora::ClinicRoomSkinFloorStation::StationMoneyCost
                                          : Velmora::ClinicRoomSkinFloorStation().DefaultMoneyCost;
      for (int l = 1; l < level; ++l) total += costs[static_cast<size_t>(l)];
    }
    return total;
  }
};

TEST_F(RoomShopE2E, SixStagesWithShoppingRaiseAFloorAndSpendItsPrice) {
  e2e::VelmoraRun run(11);
  engine::Engine& engine = run.engine();

  engine::ScopedLogCapture log;
  Velmora::Autoplay::BotOptions options;
  options.stages = 6;
  options.shop = true;
  std::vector<std::string> lines;
  const int code = Velmora::Autoplay::PlayStages(engine, options, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_EQ(code, 0) << (lines.empty() ? "" : lines.back());
  ASSERT_EQ(lines.size(), 6u);

  const int station = SavedInt("ClinicRoomSkinLevelPrefix_Station", 1);
  const int furniture = SavedInt("ClinicRoomSkinLevelPrefix_Furniture", 1);
  const int decor = SavedInt("ClinicRoomSkinLevelPrefix_Dector", 1);
  EXPECT_GT(std::max({station, furniture, decor}), 1);
  const int coins = SavedInt("CoinNum", 0);
  EXPECT_GE(coins, 0);
  // What the bot paid is what the saved levels cost.
  int paid = 0;
  for (const auto& entry : log->Entries())
    if (const auto at = entry.message.find("ShopBot: upgrade "); at != std::string::npos)
      paid += std::stoi(entry.message.substr(entry.message.find(" for ") + 5));
  EXPECT_EQ(paid, CostOfLevels());
  EXPECT_EQ(log->CountContaining("ShopBot: upgrade"), station + furniture + decor - 3);
}

}  // namespace
