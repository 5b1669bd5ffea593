#pragma once
// A MAX SDK that does nothing it is not asked to: the base of the tests'
// MAX doubles, which override only what their test looks at. It keeps the
// one listener it is given, starts at once with `configuration`, shows the
// consent platform's form at once without error, and has no ad ready;
// every other call is dropped.
//
//   class LoadingMax final : public velmora_test::NullMaxSdk {
//     void LoadInterstitial(const std::string& id) override {
//       Send(Event(MaxAdKind::Interstitial, MaxEventType::Loaded, id));
//     }
//   };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sdk/platform/IMaxSdk.h"

namespace velmora_test {

class NullMaxSdk : public Tidekit::Platform::IMaxSdk {
 public:
  /// What the SDK reports at its start and when asked.
  Tidekit::Platform::MaxSdkConfiguration configuration{true, "FR", 1};

  void AddListener(std::shared_ptr<Tidekit::Platform::IMaxSdkListener> l) override { listener_ = std::move(l); }
  void RemoveListener(const std::shared_ptr<Tidekit::Platform::IMaxSdkListener>&) override { listener_.reset(); }
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {
    if (listener_) listener_->OnSdkInitialized(GetSdkConfiguration());
  }
  void SetVerboseLogging(bool) override {}
  void ShowMediationDebugger() override {}
  [[nodiscard]] Tidekit::Platform::MaxSdkConfiguration GetSdkConfiguration() const override { return configuration; }
  void ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) override { done(std::nullopt); }

  void CreateBanner(const std::string&, Tidekit::Platform::MaxBannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, Tidekit::Platform::MaxColor) override {}
  void StartBannerAutoRefresh(const std::string&) override {}
  void StopBannerAutoRefresh(const std::string&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void DestroyBanner(const std::string&) override {}

  void LoadInterstitial(const std::string&) override {}
  [[nodiscard]] bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}

  void LoadRewardedAd(const std::string&) override {}
  [[nodiscard]] bool IsRewardedAdReady(const std::string&) const override { return false; }
  void ShowRewardedAd(const std::string&) override {}

  void SetBannerLocalExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetInterstitialLocalExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetRewardedAdLocalExtraParameter(const std::string&, const std::string&, const std::string&) override {}

 protected:
  /// An event of `kind` and `type` on `adUnitId`, the rest empty.
  [[nodiscard]] static Tidekit::Platform::MaxAdEvent Event(Tidekit::Platform::MaxAdKind kind,
                                                           Tidekit::Platform::MaxEventType type,
                                                           const std::string& adUnitId) {
    Tidekit::Platform::MaxAdEvent e;
    e.kind = kind;
    e.type = type;
    e.adUnitId = adUnitId;
    return e;
  }
  /// Hands `event` to the listener, if there is one.
  void Send(const Tidekit::Platform::MaxAdEvent& event) {
    if (listener_) listener_->OnAdEvent(event);
  }
  [[nodiscard]] bool HasListener() const { return listener_ != nullptr; }

 private:
  std::shared_ptr<Tidekit::Platform::IMaxSdkListener> listener_;
};

}  // namespace velmora_test
