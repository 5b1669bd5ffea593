/*
 * Builds the dialog layer from a prefab, then passes show and hide requests on to it. Init has to
 * run first: without a layer the show calls log an error and drop their callbacks uncalled, while
 * the hide calls silently do nothing. Native alerts take their own path through ShowNative, which
 * picks the editor's immediate answer, the platform service or the layer's alert dialog, so the
 * first two work without a layer.
 */
#include "sdk/services/TopDialogsManager.h"

#include <atomic>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/INativeAlerts.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/NativeAlertDialog.h"

namespace Tidekit::UI {

void from_json(const nlohmann::json& j, TopDialogsManager& m) {
  m.topDialogsTemplate = j.value("topDialogsTemplate", m.topDialogsTemplate);
}

void TopDialogsManager::Init() {
  // The guard is the layer itself, not isInitialized, so after a failed attempt a later Init tries
  // again.
  if (dialogs_) return;
  isInitialized = true;
  if (topDialogsTemplate.empty()) {
    engine::Log::Error("TopDialogsManager: the top-dialogs template is empty.");
    return;
  }
  // Just the built-in prefab is registered here; a template with another name has to be known to
  // Instantiate already.
  if (topDialogsTemplate == TopDialogs::PrefabName) TopDialogs::RegisterPrefab();
  engine::GameObject* go = engine::Prefab::Instantiate(topDialogsTemplate);
  TopDialogs* layer = go ? go->GetComponent<TopDialogs>() : nullptr;
  if (!layer) {
    engine::Log::Error("TopDialogsManager: the top-dialogs template \"" + topDialogsTemplate +
                       "\" has no TopDialogs component.");
    // The instance exists but is of no use without the component; left alone, it would stay in the
    // scene with no one holding it.
    if (go) engine::Destroy(go);
    return;
  }
  engine::DontDestroyOnLoad(*go);
  layer->HideAll();
  layer->ConnectStars();
  // Set last, so the early returns above leave dialogs_ empty and Layer() can report it.
  dialogs_ = layer;
}

TopDialogs* TopDialogsManager::dialogs() const { return dialogs_.get(); }

TopDialogs* TopDialogsManager::Layer(const char* operation) const {
  TopDialogs* layer = dialogs_.get();
  if (!layer) engine::Log::Error(std::string("TopDialogsManager.") + operation + ": there is no dialog layer.");
  return layer;
}

void TopDialogsManager::ShowIndicator() {
  if (auto* d = Layer("ShowIndicator")) d->ShowIndicator();
}
void TopDialogsManager::HideIndicator() {
  // Reads dialogs_ directly instead of going through Layer(), because having nothing to hide is
  // not an error worth logging.
  if (auto* d = dialogs_.get()) d->HideIndicator();
}
void TopDialogsManager::HideAll() {
  if (auto* d = dialogs_.get()) d->HideAll();
}
void TopDialogsManager::ShowPreCMPDialog(std::function<void()> accepted) {
  // With no layer, `accepted` is destroyed without being called, so a caller must not count on it
  // to continue its own sequence. The same holds for the callbacks of the other dialogs below.
  if (auto* d = Layer("ShowPreCMPDialog")) d->ShowPreCMPDialog(std::move(accepted));
}
void TopDialogsManager::ShowConsentDialog(std::function<void()> accepted) {
  if (auto* d = Layer("ShowConsentDialog")) d->ShowConsentDialog(std::move(accepted));
}
void TopDialogsManager::ShowPreATTDialog(std::function<void()> accepted) {
  if (auto* d = Layer("ShowPreATTDialog")) d->ShowPreATTDialog(std::move(accepted));
}
void TopDialogsManager::ShowATTDialog(std::function<void()> done) {
  if (auto* d = Layer("ShowATTDialog")) d->ShowATTDialog(std::move(done));
}
void TopDialogsManager::ShowUpdateDialog() {
  if (auto* d = Layer("ShowUpdateDialog")) d->ShowUpdateDialog();
}
void TopDialogsManager::ShowRateDialog(std::function<void(int)> rated, std::function<void()> canceled) {
  if (auto* d = Layer("ShowRateDialog")) d->ShowRateDialog(std::move(rated), std::move(canceled));
}

// --- Native alerts ---------------------------------------------------------------------

void TopDialogsManager::ShowNative(std::string title, std::string desc, std::vector<std::string> buttons,
                                   std::function<void(int)> done, int debug) {
  if (engine::Application::Current().isEditor) {
    // Runs before ShowNative returns, so the caller's state must be ready by then. `debug` is
    // passed on without being checked against the number of buttons.
    if (done) done(debug);
    return;
  }
  Platform::NativeAlert alert{std::move(title), std::move(desc), std::move(buttons)};
  if (auto service = Platform::ServiceSlot<Platform::INativeAlerts>::Get()) {
    // The platform answers on its own thread, perhaps more than once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The handler owns a copy of `done` and a share of the flag, as it can run after this call has
    // returned. exchange() sets the flag and reads its old value in one step: of two answers
    // arriving together, one sees false and goes on, the other sees true and is dropped.
    service->Show(alert, [answered, done](int index) {
      if (answered->exchange(true)) return;
      MainThreadActionContainer::AddActionOnUpdate(
          [done, index] {
            if (done) done(index);
          },
          true);
    });
    return;
  }
  // With no service, the layer's nativeAlert draws the box. If the layer or that dialog is absent,
  // `done` is not called; Layer() logs the first case.
  auto* layer = Layer("ShowNativeAlert");
  auto* dialog = layer ? layer->nativeAlert.get() : nullptr;
  if (!dialog) return;
  dialog->Show(std::move(alert), std::move(done));
}

void TopDialogsManager::ShowNative3ButtonsDialog(const std::string& title, const std::string& desc,
                                                 const std::string& first, const std::string& second,
                                                 const std::string& third, std::function<void(int)> done, int debug) {
  // List order fixes the index given to `done`: first is 0, second 1, third 2.
  ShowNative(title, desc, {first, second, third}, std::move(done), debug);
}

void TopDialogsManager::ShowNative2ButtonsDialog(const std::string& title, const std::string& desc,
                                                 const std::string& first, const std::string& second,
                                                 std::function<void(int)> done, int debug) {
  ShowNative(title, desc, {first, second}, std::move(done), debug);
}

void TopDialogsManager::ShowNative1ButtonDialog(const std::string& title, const std::string& desc,
                                                const std::string& first, std::function<void()> done) {
  // A single button leaves no choice to report, so the index is dropped. The 0 at the end is the
  // editor's answer, which makes `done` run at once there.
  ShowNative(
      title, desc, {first},
      [done = std::move(done)](int) {
        if (done) done();
      },
      0);
}

void TopDialogsManager::ShowNativeOkButtonDialog(const std::string& title, const std::string& desc,
                                                 std::function<void()> done) {
  ShowNative1ButtonDialog(title, desc, "OK", std::move(done));
}

}  // namespace Tidekit::UI
