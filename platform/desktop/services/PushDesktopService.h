#pragma once
// PushDesktopService: the push-messaging service on the desktop. It makes
// a registration token when it starts and reports it to every token
// listener; a developer (or a test) can deliver a message or a new token,
// and a message left in <data dir>/push_message.json is delivered once, to
// the first message listener, and the file removed. Listeners are called on
// the service's own thread, as the real service does.
//
//   {"from": "velmora-team", "link": "https://...", "notification": {"title": "Hi", "body": "...",
//    "android": {"channel_id": "CHANEL_ID"}}, "data": {"stage": "12"}}
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "sdk/platform/IPushMessaging.h"

namespace Tidekit::Desktop {

class PushDesktopService final : public Platform::IPushMessaging {
 public:
  static constexpr const char* Sender = "FirebaseMessaging";
  static constexpr const char* MessageFileName = "push_message.json";

  /// `dataDir` empty: no message file is looked for. `token` empty: one is made.
  explicit PushDesktopService(std::string dataDir = {}, std::string token = {});
  ~PushDesktopService() override;
  PushDesktopService(const PushDesktopService&) = delete;
  PushDesktopService& operator=(const PushDesktopService&) = delete;

  int AddTokenReceived(TokenListener listener) override;
  int AddMessageReceived(MessageListener listener) override;
  void Remove(int listenerId) override;

  /// A new token for every token listener.
  void DeliverToken(const std::string& token);
  /// A message for every message listener.
  void DeliverMessage(const Platform::PushMessage& message);
  /// Waits until everything delivered so far has reached the listeners.
  void Flush();

  /// A message from its JSON (members as in the file); nothing when it is not an object.
  [[nodiscard]] static std::optional<Platform::PushMessage> ParseMessage(const nlohmann::json& j);

  static std::shared_ptr<PushDesktopService> Install(std::string dataDir);

 private:
  void Post(std::function<void()> job);
  void Run();
  void DeliverMessageFile();

  std::string dataDir_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;           // guarded by mutex_
  bool busy_ = false;                                // guarded by mutex_
  bool stopping_ = false;                            // guarded by mutex_
  std::string token_;                                // guarded by mutex_
  std::map<int, TokenListener> tokenListeners_;      // guarded by mutex_
  std::map<int, MessageListener> messageListeners_;  // guarded by mutex_
  int nextId_ = 1;                                   // guarded by mutex_
  bool messageFileChecked_ = false;                  // guarded by mutex_
  std::thread worker_;
};

}  // namespace Tidekit::Desktop
