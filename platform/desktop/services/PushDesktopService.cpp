/*
 * Hands push tokens and messages to registered listeners on one worker thread. Each delivery is a
 * job in a first-in, first-out queue; when it runs, it copies what it needs under mutex_ and calls
 * the listeners with the lock released, which lets a listener add or remove listeners itself. The
 * first message listener also triggers a single look for a message file in the data directory.
 */
#include "platform/desktop/services/PushDesktopService.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Desktop {
namespace {

std::string MakeToken() {
  std::random_device device;
  std::string token = "desktop-";
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) token += kHex[device() & 15];
  return token;
}

std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

PushDesktopService::PushDesktopService(std::string dataDir, std::string token)
    : dataDir_(std::move(dataDir)), token_(token.empty() ? MakeToken() : std::move(token)) {
  worker_ = std::thread([this] { Run(); });
}

PushDesktopService::~PushDesktopService() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss the wake between testing the condition and
    // going to sleep. A job already running finishes before join() returns; those still queued are
    // dropped.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<PushDesktopService> PushDesktopService::Install(std::string dataDir) {
  auto service = std::make_shared<PushDesktopService>(std::move(dataDir));
  Platform::ServiceSlot<Platform::IPushMessaging>::Install(service);
  return service;
}

void PushDesktopService::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PushDesktopService::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Marks the time when the queue may be empty but its last job still runs, which Flush() must
    // wait for too.
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void PushDesktopService::Flush() {
  std::unique_lock lock(mutex_);
  // A listener must not call this: its own job keeps busy_ true, so the wait would block on
  // itself.
  idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

int PushDesktopService::AddTokenReceived(TokenListener listener) {
  int id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    tokenListeners_[id] = std::move(listener);
  }
  // The token known already reaches the new listener too.
  Post([this, id] {
    TokenListener l;
    std::string token;
    {
      std::lock_guard lock(mutex_);
      // Looked up by id when the job runs, so a listener removed meanwhile gets nothing, and
      // token_ is the latest one by then.
      auto it = tokenListeners_.find(id);
      if (it == tokenListeners_.end()) return;
      l = it->second;
      token = token_;
    }
    l(Sender, token);
  });
  return id;
}

int PushDesktopService::AddMessageReceived(MessageListener listener) {
  int id;
  bool checkFile = false;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    messageListeners_[id] = std::move(listener);
    checkFile = !messageFileChecked_;
    // Set under the lock, so just one of several callers reads the file. The reading waits until
    // the lock is released, because it can end in Post(), which takes mutex_ again.
    messageFileChecked_ = true;
  }
  if (checkFile) DeliverMessageFile();
  return id;
}

void PushDesktopService::Remove(int listenerId) {
  // Both maps draw ids from one counter, so an id is in one of them at most. A job that has
  // already copied its listeners may still call the removed one.
  std::lock_guard lock(mutex_);
  tokenListeners_.erase(listenerId);
  messageListeners_.erase(listenerId);
}

void PushDesktopService::DeliverToken(const std::string& token) {
  Post([this, token] {
    std::map<int, TokenListener> listeners;
    {
      std::lock_guard lock(mutex_);
      token_ = token;
      listeners = tokenListeners_;
    }
    for (auto& [id, l] : listeners) l(Sender, token);
  });
}

void PushDesktopService::DeliverMessage(const Platform::PushMessage& message) {
  Post([this, message] {
    std::map<int, MessageListener> listeners;
    {
      std::lock_guard lock(mutex_);
      listeners = messageListeners_;
    }
    for (auto& [id, l] : listeners) l(Sender, message);
  });
}

void PushDesktopService::DeliverMessageFile() {
  if (dataDir_.empty()) return;
  const std::string path = engine::files::Join(dataDir_, MessageFileName);
  auto text = engine::files::ReadFile(path);
  if (!text) return;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  auto message = j.is_discarded() ? std::nullopt : ParseMessage(j);
  if (!message) {
    engine::Log::Error("PushDesktopService: " + path + " is not a message; left as it is");
    return;
  }
  // Removed before delivery, so a later run does not deliver it again.
  std::remove(path.c_str());
  DeliverMessage(*message);
}

std::optional<Platform::PushMessage> PushDesktopService::ParseMessage(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  Platform::PushMessage m;
  m.from = Text(j, "from");
  m.link = Text(j, "link");
  if (auto n = j.find("notification"); n != j.end() && n->is_object()) {
    Platform::PushMessage::Notification part{Text(*n, "title"), Text(*n, "body"), std::nullopt};
    if (auto a = n->find("android"); a != n->end() && a->is_object()) part.androidChannelId = Text(*a, "channel_id");
    m.notification = part;
  }
  // Values that are not strings are kept as JSON text: {"level": 3} adds "level" with "3".
  if (auto d = j.find("data"); d != j.end() && d->is_object())
    for (auto it = d->begin(); it != d->end(); ++it)
      m.data.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
  return m;
}

}  // namespace Tidekit::Desktop
