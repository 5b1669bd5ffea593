// The frame hooks of the local ad network and the local consent platform
// with FrameSettle::Poll (the browser's): while a service's thread is busy
// inside a task that is due, a frame still ends. With FrameSettle::Wait (a
// headless run's) the same frame waits for that task; the held task gives
// up after a while so that a waiting frame shows as a failure, not a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/ThreadGate.h"
#include "engine/core/Engine.h"
#include "engine/core/TestHost.h"
#include "platform/desktop/services/AdServices.h"
#include "platform/desktop/services/ConsentServices.h"

namespace {

using Tidekit::Desktop::FrameSettle;

using velmora_test::ThreadGate;

/// Holds a service's thread inside its task. Only a frame that waits for
/// that task keeps the gate shut this long.
void HoldServiceThread(ThreadGate& gate) { gate.Hold(std::chrono::seconds(5)); }

// One local service: installs it on `host` and gives its thread a due task
// that holds `gate`. The returned object keeps the service installed.
struct BusyService {
  const char* id;
  const char* name;
  std::function<std::shared_ptr<void>(engine::TestHost& host, FrameSettle settle, ThreadGate& gate)> start;
};

const BusyService kBusyServices[] = {
    {"AdNetwork", "the local ad network",
     [](engine::TestHost& host, FrameSettle settle, ThreadGate& gate) -> std::shared_ptr<void> {
       std::shared_ptr<Tidekit::Desktop::LocalAdServices> ads =
           Tidekit::Desktop::InstallLocalAdServices(host.engine(), {}, settle);
       ads->network().Post(0, [&gate] { HoldServiceThread(gate); });
       return ads;
     }},
    {"ConsentPlatform", "the local consent platform",
     [](engine::TestHost& host, FrameSettle settle, ThreadGate& gate) -> std::shared_ptr<void> {
       Tidekit::Desktop::UmpLocalSettings ump;
       ump.regionCode = "US";
       ump.updateDelaySeconds = 0;
       std::shared_ptr<Tidekit::Desktop::LocalConsentServices> consent =
           Tidekit::Desktop::InstallLocalConsentServices(host.engine(), ump, settle);
       consent->ump().RequestConsentInfoUpdate(false, [&gate](std::optional<std::string>) { HoldServiceThread(gate); });
       return consent;
     }},
};

class FrameSettleThreads : public ::testing::TestWithParam<BusyService> {
 protected:
  /// Whether a frame ended while the service's thread was held in its task.
  bool FrameEndsWhileHeld(FrameSettle settle) {
    engine::TestHost host;
    ThreadGate gate;
    std::shared_ptr<void> service = GetParam().start(host, settle, gate);
    gate.WaitUntilHeld();
    host.Step();
    const bool endedWhileHeld = !gate.GaveUp();
    gate.Open();
    host.Step();
    service.reset();
    return endedWhileHeld;
  }
};

TEST_P(FrameSettleThreads, APollingFrameEndsWhileTheServiceThreadIsBusy) {
  EXPECT_TRUE(FrameEndsWhileHeld(FrameSettle::Poll))
      << GetParam().name << ": a frame polling the service waited for its thread";
}

TEST_P(FrameSettleThreads, ASettlingFrameWaitsForTheDueTask) {
  // The headless run's replay rests on this wait; it is also what shows the
  // test above can see a frame that waits.
  EXPECT_FALSE(FrameEndsWhileHeld(FrameSettle::Wait))
      << GetParam().name << ": a settling frame ran on before the service's due task finished";
}

INSTANTIATE_TEST_SUITE_P(LocalServices, FrameSettleThreads, ::testing::ValuesIn(kBusyServices),
                         [](const ::testing::TestParamInfo<BusyService>& test) { return std::string(test.param.id); });

}  // namespace
