// The shared animations: fade-in, the three pulses, side placement.
#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/MyUIUtils.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::MyUIUtils;

class MyUIUtilsTest : public ScreensFixture {
 protected:
  void SetUp() override {
    UseStage();
    BuildScreens();
    engine::GameObject& go = UiKit_Node();
    host_ = &go.AddComponent<engine::CanvasGroup>();
    item = &go;
  }
  engine::GameObject& UiKit_Node() {
    engine::RectTransform& rt = engine::RectTransform::Create("Item", &context.Get("SafeArea").transform());
    rt.sizeDelta = {100, 50};
    rt.transform().set_localScale(engine::Vector3(2));
    return rt.gameObject();
  }
  // The item's x scale sampled every frame for `seconds`.
  std::vector<float> Scales(double seconds) {
    std::vector<float> out;
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      host.Step();
      out.push_back(item->transform().localScale().x);
    }
    return out;
  }
  engine::CanvasGroup* host_ = nullptr;
  engine::GameObject* item = nullptr;
};

TEST_F(MyUIUtilsTest, FadeInStartsTransparentAndEndsOpaque) {
  MyUIUtils::FadeIn(*host_, 1.0f);
  EXPECT_EQ(host_->alpha, 0.0f);
  host.StepSeconds(0.5);
  EXPECT_LT(host_->alpha, 0.1f);  // InQuart: slow at first
  host.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(host_->alpha, 1.0f);
}

TEST_F(MyUIUtilsTest, PulsesGrowToSixFifthsInTheirRhythm) {
  struct Case {
    const char* name;
    engine::Routine (*pulse)(engine::Transform&);
    double peakAt;  // seconds to the first full size
    double period;
  };
  const Case cases[] = {{"ShowStrong", &MyUIUtils::ShowStrong, 1.5, 3.0},
                        {"ShowStrongTypeB", &MyUIUtils::ShowStrongTypeB, 0.3, 2.0},
                        {"ShowStrongTypeC", &MyUIUtils::ShowStrongTypeC, 0.125, 1.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& behaviour = item->AddComponent<engine::CanvasGroup>();
    auto handle = behaviour.StartRoutine(c.pulse(item->transform()));
    const std::vector<float> s = Scales(2 * c.period);
    const int period = static_cast<int>(c.period * 60 + 0.5);
    for (int loop = 0; loop < 2; ++loop) {
      const auto first = s.begin() + loop * period;
      const auto top = std::max_element(first, first + period);
      EXPECT_NEAR(*top, 2.4f, 0.01f) << loop;  // base 2, strong 1.2 × base
      EXPECT_NEAR((top - first) / 60.0, c.peakAt, 2.5 / 60) << loop;
      EXPECT_NEAR(*(first + period - 3), 2.0f, 0.01f) << loop;  // back at the base before the period ends
    }
    // Stopped mid-pulse, the item returns to its base.
    host.StepSeconds(c.peakAt / 2);
    handle.Stop();
    host.Step(2);
    EXPECT_FLOAT_EQ(item->transform().localScale().x, 2.0f);
    engine::Destroy(behaviour);
    host.Step();
  }
}

TEST_F(MyUIUtilsTest, HandPulseBeatsOncePerSecondWhileItsFlagIsUpAndEndsWhenItFalls) {
  bool running = true;
  auto& behaviour = item->AddComponent<engine::CanvasGroup>();
  behaviour.StartRoutine(MyUIUtils::HandPulse(&item->transform(), engine::Vector3(2), running));
  const std::vector<float> s = Scales(2.0);
  for (int beat = 0; beat < 2; ++beat) {
    const auto first = s.begin() + beat * 60;
    const auto top = std::max_element(first, first + 60);
    EXPECT_NEAR(*top, 2.4f, 0.01f) << beat;  // 1.2 × the base it was given
    EXPECT_NEAR((top - first) / 60.0, 0.25, 2.5 / 60) << beat;
    EXPECT_NEAR(*(first + 57), 2.0f, 0.01f) << beat;  // back at the base before the next beat
  }
  // The flag falls: the beat under way ends and no new one starts.
  running = false;
  host.StepSeconds(1.0);
  const std::vector<float> after = Scales(1.5);
  EXPECT_NEAR(*std::max_element(after.begin(), after.end()), 2.0f, 0.01f);
}

TEST_F(MyUIUtilsTest, SidePlacementPutsTheElementAgainstTheScreenEdge) {
  item->transform().set_localScale(engine::Vector3(1));
  auto* rt = item->GetComponent<engine::RectTransform>();
  MyUIUtils::SetLeftSidePosition(item->transform());
  EXPECT_NEAR(rt->screenRect().x, 0.0f, 0.5f);
  MyUIUtils::SetRightSidePosition(item->transform());
  EXPECT_NEAR(rt->screenRect().x + rt->screenRect().width, 540.0f, 0.5f);
}

}  // namespace
}  // namespace gametest
