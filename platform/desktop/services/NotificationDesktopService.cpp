/*
 * Keeps channels, a permission answer and notifications in memory and queues the whole state as
 * one JSON document after each change. The constructor loads the notifications left in the file,
 * while channels and the permission start afresh. An entry counts as scheduled or shown purely by
 * comparing its fire time with the clock when a cancel call comes. Changes hold mutex_ around both
 * the edit and Save(), so documents are queued in the order of the changes.
 */
#include "platform/desktop/services/NotificationDesktopService.h"

#include <nlohmann/json.hpp>

#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Desktop {
namespace {

const char* AnswerText(Platform::PermissionAnswer a) {
  switch (a) {
    case Platform::PermissionAnswer::Granted: return "granted";
    case Platform::PermissionAnswer::Denied: return "denied";
    case Platform::PermissionAnswer::DeniedAndDontAskAgain: return "denied for good";
  }
  return "denied";
}

/// "yyyy-MM-dd HH:mm:ss" back to a time; nothing otherwise.
std::optional<engine::DateTime> ParseIso(const std::string& text) {
  // Only the length and the separators are checked here; the digits go to ParseCompact as they
  // are. "2026-01-02 10:00:00" becomes "20260102100000".
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  std::string compact = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + text.substr(11, 2) +
                        text.substr(14, 2) + text.substr(17, 2);
  return engine::DateTime::ParseCompact(compact);
}

}  // namespace

NotificationDesktopService::NotificationDesktopService(std::string dataDir, const engine::Clock& clock,
                                                       Platform::PermissionAnswer answer)
    : dataDir_(std::move(dataDir)), clock_(clock), answer_(answer) {
  Load();
}

std::shared_ptr<NotificationDesktopService> NotificationDesktopService::Install(std::string dataDir,
                                                                                const engine::Clock& clock) {
  auto service = std::make_shared<NotificationDesktopService>(std::move(dataDir), clock);
  Platform::ServiceSlot<Platform::ILocalNotificationService>::Install(service);
  return service;
}

std::string NotificationDesktopService::FilePath() const { return engine::files::Join(dataDir_, FileName); }

void NotificationDesktopService::Load() {
  std::string readError;
  auto text = engine::files::ReadFile(FilePath(), readError);
  if (!text) {
    if (!readError.empty())
      engine::files::SetAsideLogged("NotificationDesktopService", FilePath(),
                                    "cannot be read (" + readError + "); starting with none");
    return;
  }
  // With exceptions off, a syntax error yields a discarded value, which is not an object, so
  // is_object() below catches it too.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // Filled apart from entries_, so a wrong type halfway through the list leaves nothing half
  // loaded: value() throws when a member exists with another type, and the file is then set aside
  // as a whole. An element that is no object or has no usable fire time is merely skipped.
  std::vector<Entry> entries;
  bool readable = j.is_object();
  if (readable) {
    try {
      for (const auto& n : j.value("notifications", nlohmann::json::array())) {
        if (!n.is_object()) continue;
        Platform::LocalNotification ln;
        ln.channelId = n.value("channel", "");
        ln.title = n.value("title", "");
        ln.text = n.value("text", "");
        ln.number = n.value("badge", 0);
        ln.smallIcon = n.value("smallIcon", "");
        ln.largeIcon = n.value("largeIcon", "");
        auto fire = ParseIso(n.value("fireTime", ""));
        if (!fire) continue;
        ln.fireTime = *fire;
        entries.push_back({0, std::move(ln)});
      }
    } catch (const nlohmann::json::exception&) {
      readable = false;  // a member of the wrong type
    }
  }
  if (!readable) {
    engine::files::SetAsideLogged("NotificationDesktopService", FilePath(), "is not readable JSON; starting with none");
    return;
  }
  for (auto& e : entries) {
    // Ids are dealt anew from 1 and the ones in the file ignored, so saved ids 4 and 9 become 1
    // and 2 and nextId_ goes on at 3.
    e.id = nextId_++;
    entries_.push_back(std::move(e));
  }
}

void NotificationDesktopService::Save() const {
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries_) {
    const auto& n = e.notification;
    // Every item is a pair starting with a string, which makes the library build an object.
    // fireTime must stay in the form ParseIso accepts, or the entry is skipped at the next load.
    list.push_back({{"id", e.id},
                    {"channel", n.channelId},
                    {"title", n.title},
                    {"text", n.text},
                    {"badge", n.number},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"fireTime", n.fireTime.FormatIso()}});
  }
  nlohmann::json doc{{"permission", permission_}, {"channels", channels}, {"notifications", list}};
  engine::files::CreateDirectories(dataDir_);
  // The file is replaced on the writer's thread (in order with every other
  // saved file, flushed on suspend and quit), so scheduling a notification
  // never waits for the disk. The first failure is logged, not every write
  // after it (a full disk).
  engine::files::FileWriter::Shared().Write(
      FilePath(),
      [doc = std::move(doc)](std::string& bytes, std::string&) {
        bytes = doc.dump(2) + "\n";
        return true;
      },
      [path = FilePath(), told = writeFailureTold_](bool ok, const std::string& error) {
        if (!ok && !told->exchange(true))
          engine::Log::Error("NotificationDesktopService: cannot write " + path + ": " + error);
      });
}

void NotificationDesktopService::RegisterChannel(const Platform::NotificationChannel& channel) {
  std::lock_guard lock(mutex_);
  // Registering an id again replaces the channel, which then moves to the end of the list.
  std::erase_if(channels_, [&](const Platform::NotificationChannel& c) { return c.id == channel.id; });
  channels_.push_back(channel);
  Save();
}

void NotificationDesktopService::RequestPermission(const std::string& /*permission*/,
                                                   std::function<void(Platform::PermissionAnswer)> answered) {
  {
    std::lock_guard lock(mutex_);
    permission_ = AnswerText(answer_);
    Save();
  }
  // Called after the lock is released and before this method returns. std::mutex is not recursive,
  // so a callback that schedules a notification would otherwise block on the lock its own thread
  // holds.
  if (answered) answered(answer_);
}

int NotificationDesktopService::Schedule(const Platform::LocalNotification& notification) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  entries_.push_back({id, notification});
  Save();
  return id;
}

void NotificationDesktopService::CancelAllScheduled() {
  std::lock_guard lock(mutex_);
  const engine::DateTime now = clock_.Now();
  // An entry due exactly now counts as shown: at 10:00:00 one set for 10:00:00 stays here and is
  // removed by CancelAllDisplayed(). The two comparisons must stay complementary, or some entry
  // would escape both calls or fall to both.
  std::erase_if(entries_, [&](const Entry& e) { return e.notification.fireTime > now; });
  Save();
}

void NotificationDesktopService::CancelAllDisplayed() {
  std::lock_guard lock(mutex_);
  const engine::DateTime now = clock_.Now();
  std::erase_if(entries_, [&](const Entry& e) { return e.notification.fireTime <= now; });
  Save();
}

std::vector<Platform::LocalNotification> NotificationDesktopService::Notifications() const {
  std::lock_guard lock(mutex_);
  std::vector<Platform::LocalNotification> out;
  for (const auto& e : entries_) out.push_back(e.notification);
  return out;
}

}  // namespace Tidekit::Desktop
