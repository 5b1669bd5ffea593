#pragma once
// IPushMessaging: the push-messaging service (Firebase Cloud Messaging): it
// reports the device's registration token and the messages that arrive.
// Listeners are called on the service's own thread. Install one with
// ServiceSlot<IPushMessaging>::Install.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tidekit::Platform {

struct PushMessage {
  struct Notification {
    std::string title;
    std::string body;
    /// The Android part of the notification, when the message has one.
    std::optional<std::string> androidChannelId;
  };
  std::optional<Notification> notification;
  std::string from;
  std::string link;  ///< empty: none
  std::vector<std::pair<std::string, std::string>> data;
};

class IPushMessaging {
 public:
  using TokenListener = std::function<void(const std::string& sender, const std::string& token)>;
  using MessageListener = std::function<void(const std::string& sender, const PushMessage& message)>;
  virtual ~IPushMessaging() = default;
  /// Returns an id for Remove. A token already known is reported to the new
  /// listener too.
  virtual int AddTokenReceived(TokenListener listener) = 0;
  virtual int AddMessageReceived(MessageListener listener) = 0;
  /// Deliveries that start after Remove returns do not call the listener.
  virtual void Remove(int listenerId) = 0;
};

}  // namespace Tidekit::Platform
