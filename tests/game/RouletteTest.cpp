// The bonus roulette: the multiplier draw, where the wheel stops, what it
// pays, and that the first choice wins.
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/CoinUI.h"
#include "game/progression/ClearUI.h"
#include "game/progression/RouletCircles.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/RouletteResult.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::RouletCircles;
using Velmora::RouletPanel;

// The ten draws carry the odds: 0 to 2 give 2, 3 gives 5, 4 gives 10, and 5 to 9 give 3. That
// makes 30, 10, 10 and 50 percent when each draw is equally likely.
TEST(RouletteDraw, EachDrawMapsToItsMultiplier) {
  const int expected[] = {2, 2, 2, 5, 10, 3, 3, 3, 3, 3};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(RouletPanel::MultiFor(r), expected[r]) << r;
}

// The stage pays 40 coins before any multiplier, and the sums in the tests below are multiples of
// that.
class RouletteTest : public ScreensFixture {
 protected:
  void SetUp() override {
    stage = &UseStage({Velmora::StageType::Cotton}, 40);
    BuildScreens();
    panel = ui->RouletPanel();
  }
  float WheelAngle() const { return panel->_RouletCircles->transform().localEulerAngles().z; }
  Velmora::Stage* stage = nullptr;
  RouletPanel* panel = nullptr;
};

TEST_F(RouletteTest, MultipliersComeOutInTheirProportions) {
  std::map<int, int> counts;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) ++counts[RouletPanel::GetMulti()];
  // The size has to be checked first, because reading counts[10] on a map adds a zero entry when
  // the key is absent.
  EXPECT_EQ(counts.size(), 4u);
  EXPECT_NEAR(counts[2] / double(kDraws), 0.30, 0.015);
  EXPECT_NEAR(counts[3] / double(kDraws), 0.50, 0.015);
  EXPECT_NEAR(counts[5] / double(kDraws), 0.10, 0.01);
  EXPECT_NEAR(counts[10] / double(kDraws), 0.10, 0.01);
}

// Both limits of a sector can be drawn: over 2000 draws the lowest and highest angles must equal
// min and max, not just lie between them.
TEST_F(RouletteTest, LandingAnglesStayInsideTheirSectors) {
  for (int multi : {2, 3, 5, 10}) {
    const auto sector = RouletCircles::SectorOf(multi);
    // Both start values lie outside the degrees of one turn, so the first draw replaces them.
    int low = 999, high = -1;
    for (int i = 0; i < 2000; ++i) {
      const int a = RouletCircles::GetAngle(multi);
      low = std::min(low, a);
      high = std::max(high, a);
    }
    EXPECT_EQ(low, sector.min) << multi;
    EXPECT_EQ(high, sector.max) << multi;
  }
  // A multiplier without a sector is refused with an exception, not mapped to some nearby angle.
  EXPECT_THROW(static_cast<void>(RouletCircles::GetAngle(4)), std::invalid_argument);
}

TEST_F(RouletteTest, StoppingTheWheelMultipliesThePaymentAndTheCoinsFly) {
  // Several stops from fresh scenes would need the whole game; here each
  // stop is checked on the same panel with a fresh reward.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // The previous round multiplied the reward in place, for example from 40 to 200, so it goes
    // back to 40. The two flags are cleared as well, since they mark the payment and the choice as
    // already made.
    stage->StageClearCoin = 40;
    ui->CoinUI()->Added = false;
    panel->Triggered = false;
    const int before = master->Coin();
    ui->ClearUI()->gameObject().SetActive(true);
    panel->Show();
    host.StepSeconds(2.0);
    EXPECT_TRUE(panel->_ButtonGetCoin->gameObject().activeInHierarchy());
    panel->OnSuccessSpin();
    panel->ButtonGetCoinTrigger();  // taking the plain reward now does nothing
    EXPECT_FALSE(panel->_ButtonStop->gameObject().activeInHierarchy());
    host.StepSeconds(5.0 + 2.0 + 0.05);
    // The draw is random, so the multiplier is worked out from the payment. Integer division drops
    // a remainder, which the next line catches: 210 would give 5, and 40 * 5 is not 210.
    const int multi = stage->StageClearCoin / 40;
    ASSERT_EQ(stage->StageClearCoin, 40 * multi);
    const auto sector = RouletCircles::SectorOf(multi);
    EXPECT_GE(WheelAngle(), sector.min - 0.5f);
    EXPECT_LE(WheelAngle(), sector.max + 0.5f);
    EXPECT_EQ(panel->_RouletteResult->_TextMulti->text, "x" + std::to_string(multi));
    EXPECT_EQ(ui->ClearUI()->_CoinText->text, "+" + std::to_string(40 * multi));
    EXPECT_EQ(panel->_CoinText->text, "+" + std::to_string(40 * multi));
    // One coin flies for every ten paid: at x5 the payment is 200 and 20 coins move.
    EXPECT_EQ(ui->ClearUI()->MoveCoinCount(), 4 * multi);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
    // The balance is read a little later than the texts, to give the flying coins time to be
    // added.
    host.StepSeconds(0.2);
    EXPECT_EQ(master->Coin(), before + 40 * multi);
  }
}

// At 1.8 seconds the fade has run for only 0.3, and the tap is ignored without using up the
// choice. At 2.6 seconds the same call is accepted, pays the plain 40 and closes the panel.
TEST_F(RouletteTest, TheTakeCoinsButtonWaitsForItsFadeThenPaysThePlainReward) {
  Velmora::ClearUI& clear = *ui->ClearUI();
  clear.gameObject().SetActive(true);
  panel->Show();
  host.StepSeconds(1.8);  // fading in since 1.5 s
  panel->ButtonGetCoinTrigger();
  EXPECT_FALSE(panel->Triggered);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  host.StepSeconds(0.8);
  panel->ButtonGetCoinTrigger();
  EXPECT_TRUE(panel->Triggered);
  EXPECT_FALSE(panel->gameObject().activeInHierarchy());
  panel->OnSuccessSpin();  // an ad that ends after the choice changes nothing
  host.StepSeconds(6);
  EXPECT_EQ(master->Coin(), 40);
  EXPECT_EQ(stage->StageClearCoin, 40);
}

// The wheel as drawn: its sector images, each with the multiplier label it
// carries, read back through the UI model (fill, rotation, screen rects).
class RouletteFaceTest : public RouletteTest {
 protected:
  void SetUp() override {
    RouletteTest::SetUp();
    // Activating the object without calling Show keeps the wheel still, so the angles set by
    // TurnWheel are the ones measured.
    panel->gameObject().SetActive(true);  // shown, but without the idle spin
  }
  struct FaceSector {
    engine::Image* wedge;
    engine::Text* label;
  };
  // Only children with both an image and a "Label" child count as sectors; other decoration on the
  // wheel is passed over. The result keeps the child order, on which FaceAt relies.
  std::vector<FaceSector> Face() const {
    std::vector<FaceSector> face;
    for (engine::Transform* child : panel->_RouletCircles->transform().children()) {
      auto* wedge = child->gameObject().GetComponent<engine::Image>();
      engine::Transform* label = child->Find("Label");
      if (!wedge || !label) continue;
      face.push_back({wedge, label->gameObject().GetComponent<engine::Text>()});
    }
    return face;
  }
  engine::RectTransform& WheelRect() const { return *panel->_RouletCircles->GetComponent<engine::RectTransform>(); }
  void TurnWheel(float degrees) {
    panel->_RouletCircles->transform().set_localEulerAngles({0, 0, degrees});
    // One frame runs after the turn so that whatever follows the wheel's angle is up to date
    // before it is read.
    host.Step();
  }
  /// The multiplier text of the topmost sector drawn at the screen point, or "".
  std::string FaceAt(engine::Vector2 screen) const {
    std::string shown;
    // The loop does not stop at the first hit. Later children are drawn over earlier ones, so the
    // last sector filled at the point is the visible one.
    for (const FaceSector& s : Face()) {
      auto& rt = *s.wedge->GetComponent<engine::RectTransform>();
      engine::Vector2 local;
      if (!rt.ScreenPointToLocal(screen, local)) continue;
      const engine::Rect r = rt.rect();
      // Converts the local point to fractions of the rectangle: with x from -100 and a width of
      // 200, a local x of 50 becomes 0.75.
      const engine::Vector2 unit{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
      if (s.wedge->IsFilledAt(unit)) shown = s.label->text;
    }
    return shown;
  }
};

// This ties the landing angles to the picture. A change to the sector ranges or to the drawn
// wedges alone would make the wheel stop on one multiplier and pay another.
TEST_F(RouletteFaceTest, EveryRestingAngleShowsTheDrawnMultiplierUnderThePointer) {
  ASSERT_GE(Face().size(), 4u);
  // The rectangle is taken before any turn, so the test point stays fixed on the screen while the
  // wheel moves beneath it.
  const engine::Rect wheel = WheelRect().screenRect();
  // Just below the pointer, on the wheel's face.
  const engine::Vector2 underPointer{wheel.center().x, wheel.y + wheel.height * 0.9f};
  // A full turn in steps of one degree looks for gaps between the wedges, including angles where
  // the wheel never comes to rest.
  for (int angle = 0; angle < 360; ++angle) {
    TurnWheel(static_cast<float>(angle));
    EXPECT_NE(FaceAt(underPointer), "") << "no sector under the pointer at " << angle << " degrees";
  }
  for (int multi : {2, 3, 5, 10}) {
    const auto range = RouletCircles::SectorOf(multi);
    for (int angle = range.min; angle <= range.max; ++angle) {
      TurnWheel(static_cast<float>(angle));
      EXPECT_EQ(FaceAt(underPointer), std::string("x").append(std::to_string(multi)))
          << "resting at " << angle << " degrees";
    }
  }
}

TEST_F(RouletteFaceTest, LabelsStayUprightAndInsideTheirOwnSectorWhileTheWheelTurns) {
  const engine::Rect wheel = WheelRect().screenRect();
  const engine::Vector2 centre = wheel.center();
  const float radius = wheel.width * 0.5f;
  // The last turn is ten whole rounds plus 271 degrees, so labels must also stay upright when the
  // angle exceeds one round.
  for (float turn : {0.0f, 47.0f, 90.0f, 180.0f, 233.0f, 3600.0f + 271.0f}) {
    TurnWheel(turn);
    for (const FaceSector& s : Face()) {
      SCOPED_TRACE(s.label->text + " at a turn of " + std::to_string(turn));
      auto& rt = *s.label->GetComponent<engine::RectTransform>();
      engine::Vector2 c[4];
      rt.GetWorldCorners(c);
      // The edge from the first corner to the second runs up the side of the label. With x passed
      // first, atan2 measures the tilt from the vertical: (0, 1) gives 0 degrees and (1, 0) gives
      // 90.
      const engine::Vector2 up = c[1] - c[0];
      EXPECT_NEAR(std::atan2(up.x, up.y) * engine::math::kRad2Deg, 0.0f, 0.5f) << "not upright";
      EXPECT_LE(s.label->preferredWidth(), rt.rect().width) << "text wider than its box";
      for (const engine::Vector2& corner : c) {
        EXPECT_LT(glm::length(corner - centre), radius) << "label pokes out of the wheel";
        // All four corners must lie on the label's own multiplier, which is stricter than testing
        // its centre and catches a box that is too wide for a narrow wedge.
        EXPECT_EQ(FaceAt(corner), s.label->text) << "label runs over into a neighbour";
      }
    }
  }
}

}  // namespace
}  // namespace gametest
