/*
 * Checks the detector's events for suspend, resume, quit and turning the device, and its network
 * query. A recorder turns each event into a line of text, so a test can compare order and number
 * in one list. Lifecycle changes come from the engine's application, orientations from a device
 * installed in the service slot. The orientation tests need the autorotation flags and the device
 * in place before the first Instance call creates the detector.
 */
#include "sdk/services/ApplicationStatusDetector.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"

namespace {

using Tidekit::ApplicationStatusDetector;
using Tidekit::Platform::DeviceOrientation;

struct Recorder {
  std::vector<std::string> events;
  // The handlers capture this and are not removed again, so the recorder must stay where it is and
  // outlive the last event raised. Seconds are cut to whole numbers, which gives "resume 95".
  void Attach(ApplicationStatusDetector& d) {
    d.OnSuspend.Add([this] { events.push_back("suspend"); });
    d.OnResume.Add([this](double s) { events.push_back("resume " + std::to_string(static_cast<int>(s))); });
    d.OnQuit.Add([this] { events.push_back("quit"); });
    d.OnChangeOrientation.Add([this](DeviceOrientation o) { events.push_back("turn " + std::to_string(int(o))); });
  }
};

TEST(ApplicationStatusDetectorTest, LifecycleFromTheEngineRaisesEachChangeOnce) {
  Tidekit::testing::SdkTestHost sdk;
  ApplicationStatusDetector* d = ApplicationStatusDetector::Instance();
  ASSERT_NE(d, nullptr);
  Recorder r;
  r.Attach(*d);
  auto& app = sdk->engine().application();

  d->Resume();  // never suspended: nothing
  app.Suspend();
  // The engine's Suspend has already raised the event, so the detector has to ignore this call; a
  // second "suspend" in the list would mean listeners are told twice.
  d->Suspend();  // a second notice: nothing
  sdk->clock().Advance(95);
  app.Resume(95);
  app.Quit();
  EXPECT_EQ(r.events, (std::vector<std::string>{"suspend", "resume 95", "quit"}));
  EXPECT_FALSE(d->isSuspended);
}

TEST(ApplicationStatusDetectorTest, SurvivesSceneLoadsAndHostsTimers) {
  Tidekit::testing::SdkTestHost sdk;
  sdk->engine().scenes().Register("Game", [](engine::Scene&) {});
  ApplicationStatusDetector* d = ApplicationStatusDetector::Instance();
  sdk->engine().scenes().LoadSceneNow("Game");
  // The same pointer after the load means the object was kept, not made anew, so handlers attached
  // earlier remain.
  EXPECT_EQ(ApplicationStatusDetector::Instance(), d);
  EXPECT_TRUE(ApplicationStatusDetector::HasNetworkConnection());
  sdk->engine().application().internetReachability = engine::NetworkReachability::NotReachable;
  EXPECT_FALSE(ApplicationStatusDetector::HasNetworkConnection());
}

class OrientationWatchTest : public ::testing::Test {
 protected:
  // Runs after the sdk member is built, so the reset in the host's constructor cannot undo these
  // settings.
  void SetUp() override {
    ApplicationStatusDetector::autorotate = {true, false, true, true};
    device = std::make_shared<platform::ProfileDevice>(platform::DeviceProfile{});
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(device);
  }
  void TearDown() override {
    // The flags are static and would otherwise leak into a later test that expects no watching.
    ApplicationStatusDetector::autorotate = {};
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
  }
  /// Turns the device to each orientation in turn, 0.2 s apart.
  std::vector<std::string> Turn(DeviceOrientation start, std::vector<DeviceOrientation> turns) {
    // Set before the detector exists, so the watch begins from this orientation and does not
    // report it as a turn.
    device->SetOrientation(start);
    ApplicationStatusDetector* d = ApplicationStatusDetector::Instance();
    EXPECT_TRUE(d->isWatchingOrientation());
    Recorder r;
    r.Attach(*d);
    for (DeviceOrientation o : turns) {
      device->SetOrientation(o);
      // Gives the watch time to see this orientation before the next one replaces it.
      sdk->StepSeconds(0.2);
    }
    return r.events;
  }
  Tidekit::testing::SdkTestHost sdk;
  std::shared_ptr<platform::ProfileDevice> device;
};

TEST_F(OrientationWatchTest, ReportsChangesBetweenRealOrientationsOnly) {
  using O = DeviceOrientation;
  // FaceUp and Unknown are skipped and the repeated LandscapeLeft is no change. The last real
  // orientation is then LandscapeLeft, so Portrait counts as a turn: two events from five
  // settings.
  auto events = Turn(O::Portrait, {O::FaceUp, O::LandscapeLeft, O::LandscapeLeft, O::Unknown, O::Portrait});
  EXPECT_EQ(events, (std::vector<std::string>{"turn " + std::to_string(int(O::LandscapeLeft)),
                                              "turn " + std::to_string(int(O::Portrait))}));
}

// Started lying flat, the watch takes the first real orientation as its
// starting point and reports turns from there.
TEST_F(OrientationWatchTest, StartingFaceUpTakesTheFirstRealOrientation) {
  using O = DeviceOrientation;
  // Portrait only sets the starting point and raises nothing; LandscapeRight is the first turn.
  auto events = Turn(O::FaceUp, {O::FaceUp, O::Portrait, O::LandscapeRight});
  EXPECT_EQ(events, (std::vector<std::string>{"turn " + std::to_string(int(O::LandscapeRight))}));
}

// Neither autorotation flags nor a device are set up here, so the detector must leave the watch
// off.
TEST(ApplicationStatusDetectorTest, APortraitOnlyAppDoesNotWatch) {
  Tidekit::testing::SdkTestHost sdk;
  EXPECT_FALSE(ApplicationStatusDetector::Instance()->isWatchingOrientation());
}

}  // namespace
