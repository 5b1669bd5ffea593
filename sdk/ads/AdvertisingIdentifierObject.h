#pragma once
// AdvertisingIdentifierObject: asks the platform for the advertising
// identifier and hands it to the waiting callback on the main thread. On
// Android there is no native plugin: the plugin path answers with an empty
// message.
#include <functional>
#include <string>
#include <string_view>

#include "sdk/core/SingletonComponent.h"

namespace Tidekit::Ads {

class AdvertisingIdentifierObject final : public SingletonComponent<AdvertisingIdentifierObject> {
 public:
  static constexpr std::string_view ClassName = "AdvertisingIdentifierObject";
  static constexpr std::string_view ObjectName = "AdvertisingIdentifierObject";

  void Start() override;

  /// Asks the platform; `onGotId` receives the identifier (tracking flag and
  /// error are ignored).
  void GetAdvertisingIdentifier(std::function<void(const std::string&)> onGotId);
  /// The native plugin's answer: logged, then passed to the stored callback.
  void OnRecievePluginCallback(const std::string& message);
  /// The native plugin's entry; on Android it answers at once, empty.
  static void _GetAdvertisingIdentifier(const std::string& objectName, const std::string& callbackMethodName);

 private:
  std::function<void(const std::string&)> onGotId_;
};

}  // namespace Tidekit::Ads
