#pragma once
// TopDialogsManager: the SDK's way to the dialog layer (TopDialogs) and to
// the platform's native alert boxes. Init makes the layer once from its
// prefab ("topDialogsTemplate", the built-in "TidekitTopDialogs" by default)
// and keeps it across scene loads; the Show operations forward to it.
//
// Native alerts: in the editor none is shown and the callback gets the
// `debug` index at once; on a device the platform's alert service shows it
// (its answer comes back on the main thread); where there is no such service
// (the desktop) the layer draws the alert as an in-game dialog. Each alert
// answers once, with the index of the pressed button (0 = first).
// A settings object (assets/Settings/TopDialogsManager.json). Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Ref.h"
#include "sdk/core/SettingsObject.h"

namespace Tidekit::UI {

class TopDialogs;

class TopDialogsManager final : public SettingsObject<TopDialogsManager> {
 public:
  static constexpr std::string_view ClassName = "TopDialogsManager";

  /// Prefab name of the dialog layer.
  std::string topDialogsTemplate = "TidekitTopDialogs";

  /// Makes the layer (once). A missing template or one without the dialog
  /// component is logged and leaves no layer.
  void Init() override;
  /// The layer; null when it could not be made.
  [[nodiscard]] TopDialogs* dialogs() const;

  void ShowIndicator();
  void HideIndicator();
  void ShowPreCMPDialog(std::function<void()> accepted);
  void ShowConsentDialog(std::function<void()> accepted);
  void ShowPreATTDialog(std::function<void()> accepted);
  void ShowATTDialog(std::function<void()> done);
  void ShowUpdateDialog();
  void ShowRateDialog(std::function<void(int)> rated, std::function<void()> canceled);
  void HideAll();

  void ShowNative3ButtonsDialog(const std::string& title, const std::string& desc, const std::string& first,
                                const std::string& second, const std::string& third, std::function<void(int)> done,
                                int debug = 0);
  void ShowNative2ButtonsDialog(const std::string& title, const std::string& desc, const std::string& first,
                                const std::string& second, std::function<void(int)> done, int debug = 0);
  void ShowNative1ButtonDialog(const std::string& title, const std::string& desc, const std::string& first,
                               std::function<void()> done);
  void ShowNativeOkButtonDialog(const std::string& title, const std::string& desc, std::function<void()> done);

  friend void from_json(const nlohmann::json& j, TopDialogsManager& m);

 private:
  void ShowNative(std::string title, std::string desc, std::vector<std::string> buttons, std::function<void(int)> done,
                  int debug);
  /// The layer, or null with the error that there is none.
  TopDialogs* Layer(const char* operation) const;
  engine::Ref<TopDialogs> dialogs_;
};

}  // namespace Tidekit::UI
