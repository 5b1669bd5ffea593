#pragma once
// INativeAlerts: the platform's own alert boxes (a title, a message and one
// to three buttons). A phone draws them over the app; where no platform
// service is installed the SDK draws them as in-game dialogs instead.
// Show is called on the main thread; `done` gets the index of the pressed
// button (0 = first), once, on any thread.
#include <functional>
#include <string>
#include <vector>

namespace Tidekit::Platform {

struct NativeAlert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  ///< 1 to 3 labels, first to last
};

class INativeAlerts {
 public:
  virtual ~INativeAlerts() = default;
  virtual void Show(const NativeAlert& alert, std::function<void(int buttonIndex)> done) = 0;
};

}  // namespace Tidekit::Platform
