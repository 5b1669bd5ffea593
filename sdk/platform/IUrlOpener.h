#pragma once
// IUrlOpener: the platform's way of opening a link outside the app (a web
// page, the store's page of an app, a new mail). Install one with
// ServiceSlot<IUrlOpener>::Install; the desktop installs its opener, tests
// a recording double. Main thread.
#include <string>

namespace Tidekit::Platform {

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  /// Hands `url` to whatever handles its kind of link. False when it was
  /// refused or nothing could be asked to open it.
  virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace Tidekit::Platform
