// The identity files the desktop stand-ins keep in the data directory (the
// advertising id, the attribution device id, the notifications): one that
// does not hold what it should is set aside as <file>.corrupt with an error
// naming it, and a new one takes its place; a good one is used as it is.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Files.h"
#include "engine/core/TestHost.h"
#include "platform/desktop/services/AdjustDesktopService.h"
#include "platform/desktop/services/DesktopDevice.h"
#include "platform/desktop/services/NotificationDesktopService.h"

namespace {

namespace fs = std::filesystem;

// What a kept file may be found holding.
struct BadContent {
  std::string name;
  std::string bytes;
  bool directory = false;  // a directory stands there instead
};

const std::vector<BadContent> kBadContents = {
    {"empty", ""},
    {"zeros", std::string(36, '\0')},
    {"random bytes", std::string("\xfa\x01\x9c\xee\x10\x7f\x80\xff\x00\x42\xd3\x11", 12)},
    {"truncated", "{\"adid\":\"3f2a"},
    {"a directory", "", true},
};

void PutInPlace(const std::string& path, const BadContent& c) {
  fs::remove_all(path);
  if (c.directory)
    fs::create_directories(path + "/inside");
  else
    ASSERT_TRUE(engine::files::WriteFileAtomic(path, c.bytes));
}

// The thing set aside is what was there.
void ExpectKeptAside(const std::string& path, const BadContent& c) {
  const std::string aside = path + ".corrupt";
  if (c.directory)
    EXPECT_TRUE(fs::is_directory(aside + "/inside")) << c.name;
  else
    EXPECT_EQ(engine::files::ReadFile(aside), c.bytes) << c.name;
}

class IdentityFilesTest : public ::testing::Test {
 protected:
  engine::TestHost host;
  void ClearAside(const std::string& path) {
    fs::remove_all(path + ".corrupt");
    fs::remove_all(path);
  }
};

TEST_F(IdentityFilesTest, AnAdvertisingIdThatIsNoIdIsSetAsideAndReplaced) {
  const std::string path =
      engine::files::Join(host.engine().application().persistentDataPath(), "DesktopAdvertisingId");
  const std::string zeroId = "00000000-0000-0000-0000-000000000000";
  std::vector<BadContent> cases = kBadContents;
  cases.push_back({"the zero id", zeroId});
  for (const BadContent& c : cases) {
    ClearAside(path);
    PutInPlace(path, c);
    host.log().Clear();
    const std::string id = platform::DesktopDevice(host.engine(), {}).profile().advertisingId;
    EXPECT_EQ(id.size(), 36u) << c.name;
    EXPECT_NE(id, zeroId) << c.name;
    EXPECT_EQ(host.log().CountContaining("DesktopDevice: " + path), 1) << c.name;
    EXPECT_EQ(host.log().CountContaining("kept aside as " + path + ".corrupt"), 1) << c.name;
    ExpectKeptAside(path, c);
    EXPECT_EQ(engine::files::ReadFile(path), id) << "the new id is kept";
    EXPECT_EQ(platform::DesktopDevice(host.engine(), {}).profile().advertisingId, id) << "and used next time";
  }
}

TEST_F(IdentityFilesTest, AnAttributionDeviceFileThatHoldsNoIdIsSetAsideAndReplaced) {
  const std::string path = engine::files::Join(host.dataDir(), "analytics/adjust_device.json");
  auto adidOf = [&] {
    Tidekit::Desktop::AdjustDesktopService adjust(host.dataDir(), host.clock(), {}, 0);
    std::promise<std::string> got;
    adjust.Start({});
    adjust.GetAdid([&](std::string id) { got.set_value(id); });
    auto f = got.get_future();
    EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return f.get();
  };
  std::vector<BadContent> cases = kBadContents;
  cases.push_back({"an id of the wrong type", R"({"adid": 5})"});
  cases.push_back({"an id with a newline in it", R"({"adid": "ab\ncd"})"});
  for (const BadContent& c : cases) {
    fs::create_directories(fs::path(path).parent_path());
    ClearAside(path);
    PutInPlace(path, c);
    host.log().Clear();
    const std::string adid = adidOf();
    EXPECT_EQ(adid.size(), 32u) << c.name;
    EXPECT_EQ(host.log().CountContaining("AdjustDesktopService: " + path), 1) << c.name;
    ExpectKeptAside(path, c);
    EXPECT_EQ(adidOf(), adid) << c.name << ": the new id is kept";
  }
}

TEST_F(IdentityFilesTest, ANotificationsFileThatCannotBeReadIsSetAsideNotOverwritten) {
  const std::string path = engine::files::Join(host.dataDir(), "notifications.json");
  std::vector<BadContent> cases = kBadContents;
  cases.push_back({"a member of the wrong type", R"({"notifications": [{"title": 5}]})"});
  for (const BadContent& c : cases) {
    ClearAside(path);
    PutInPlace(path, c);
    host.log().Clear();
    Tidekit::Desktop::NotificationDesktopService service(host.dataDir(), host.clock());
    EXPECT_TRUE(service.Notifications().empty()) << c.name;
    EXPECT_EQ(host.log().CountContaining("NotificationDesktopService: " + path), 1) << c.name;
    Tidekit::Platform::LocalNotification n;
    n.title = "fresh";
    n.fireTime = host.clock().Now().AddSeconds(60);
    service.Schedule(n);
    ExpectKeptAside(path, c);
    auto written = nlohmann::json::parse(engine::files::ReadFile(path).value_or("{}"));
    EXPECT_EQ(written["notifications"].size(), 1u) << c.name;
  }
}

}  // namespace
