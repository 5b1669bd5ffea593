/*
 * Checks that a singleton component has one valid instance at a time, whether Instance creates it,
 * finds it in the scene or replaces a destroyed one. The sample component counts its InitValidly
 * calls, which tells the accepted instance from a duplicate. Destruction takes effect during a
 * Step, so the tests look at the state before and after one.
 */
#include "sdk/core/SingletonComponent.h"

#include <gtest/gtest.h>

#include "sdk/core/SdkTestHost.h"
#include "engine/scene/GameObject.h"

namespace {

class Registry : public Tidekit::SingletonComponent<Registry> {
 public:
  static constexpr std::string_view ClassName = "Registry";
  int validInits = 0;

 protected:
  void InitValidly() override { ++validInits; }
};

TEST(SingletonComponentTest, InstanceCreatesANamedObjectOnceAndLogsIt) {
  Tidekit::testing::SdkTestHost sdk;
  EXPECT_FALSE(Registry::IsInstantiated());
  Registry* r = Registry::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gameObject().name(), "Registry");
  EXPECT_EQ(r->validInits, 1);
  EXPECT_EQ(Registry::Instance(), r);
  EXPECT_EQ(sdk->log().CountContaining("Create singleton object: Registry"), 1);
}

TEST(SingletonComponentTest, InstanceFindsAComponentAlreadyInTheScene) {
  Tidekit::testing::SdkTestHost sdk;
  auto& go = engine::GameObject::Create("Holder");
  // Adding the component by hand is enough to make it the instance; the missing log line shows
  // that no second object was made.
  Registry& placed = go.AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), &placed);
  EXPECT_EQ(sdk->log().CountContaining("Create singleton object"), 0);
}

TEST(SingletonComponentTest, SecondComponentDestroysItselfWithoutInitValidly) {
  Tidekit::testing::SdkTestHost sdk;
  Registry& first = engine::GameObject::Create("A").AddComponent<Registry>();
  auto& secondObject = engine::GameObject::Create("B");
  Registry& second = secondObject.AddComponent<Registry>();
  // The reference tests false once its component is destroyed, whereas the plain C++ reference
  // must not be used after the Step.
  engine::Ref<Registry> secondRef(&second);
  EXPECT_EQ(first.validInits, 1);
  EXPECT_EQ(second.validInits, 0);
  sdk->Step();
  EXPECT_FALSE(secondRef);
  // Only the surplus component goes; its game object stays and can still be queried.
  EXPECT_EQ(secondObject.GetComponent<Registry>(), nullptr);
  EXPECT_EQ(Registry::Instance(), &first);
}

TEST(SingletonComponentTest, DestroyedInstanceIsReplacedByANewOne) {
  Tidekit::testing::SdkTestHost sdk;
  Registry* first = Registry::Instance();
  engine::Destroy(first->gameObject());
  sdk->Step();
  EXPECT_FALSE(Registry::IsInstantiated());
  Registry* second = Registry::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->validInits, 1);
}

TEST(SingletonComponentTest, WithoutAnEngineNothingIsCreatedAndBothLinesAreLogged) {
  // No host is built here, so no engine exists. The console is muted only around the call that is
  // expected to log errors, while the capture still receives both lines.
  engine::Log::UseConsole(false);
  engine::ScopedLogCapture capture;
  EXPECT_EQ(Registry::Instance(), nullptr);
  engine::Log::UseConsole(true);
  EXPECT_TRUE(capture->Contains("Can't find singleton object: Registry"));
  EXPECT_TRUE(capture->Contains("Can't create singleton object: Registry"));
}

}  // namespace
