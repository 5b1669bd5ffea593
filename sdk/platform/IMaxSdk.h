#pragma once
// IMaxSdk: what the SDK calls on the AppLovin MAX ad-mediation SDK, and the
// events it reports back. The SDK reports on its own threads; listeners must
// not touch game state directly.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tidekit::Platform {

/// What the SDK knows after its start.
struct MaxSdkConfiguration {
  enum class ConsentFlowUserGeography { Unknown = 0, Gdpr = 1, Other = 2 };
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
  int consentFlowUserGeography = 0;  ///< a ConsentFlowUserGeography value (others may come)
};

/// The facts of one ad as the SDK reports them.
struct MaxAdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0;
  std::string revenuePrecision;
  std::string adFormat;  ///< "BANNER", "INTER", "REWARDED"
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

enum class MaxAdKind { Banner, Interstitial, Rewarded };

enum class MaxEventType {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  Expanded,
  Collapsed,
  RevenuePaid,
  ReceivedReward,
};

struct MaxAdEvent {
  MaxAdKind kind = MaxAdKind::Banner;
  MaxEventType type = MaxEventType::Loaded;
  std::string adUnitId;
  MaxAdInfo info;
  std::string errorMessage;  ///< with LoadFailed and DisplayFailed
  MaxReward reward;          ///< with ReceivedReward
};

class IMaxSdkListener {
 public:
  virtual ~IMaxSdkListener() = default;
  virtual void OnSdkInitialized(const MaxSdkConfiguration& configuration) = 0;
  virtual void OnAdEvent(const MaxAdEvent& event) = 0;
};

/// MAX banner positions.
enum class MaxBannerPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8
};

struct MaxColor {
  float r = 1, g = 1, b = 1, a = 1;
};

class IMaxSdk {
 public:
  virtual ~IMaxSdk() = default;

  virtual void AddListener(std::shared_ptr<IMaxSdkListener> listener) = 0;
  virtual void RemoveListener(const std::shared_ptr<IMaxSdkListener>& listener) = 0;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void ShowMediationDebugger() = 0;
  [[nodiscard]] virtual MaxSdkConfiguration GetSdkConfiguration() const = 0;
  /// The consent platform's form for an existing user; `done` gets an error
  /// text when the form could not be shown.
  virtual void ShowCmpForExistingUser(std::function<void(std::optional<std::string> error)> done) = 0;
  /// The user's privacy choices as the app collected them: consent to
  /// personalised ads, and whether they opt out of the sale of their data.
  virtual void SetHasUserConsent(bool /*consented*/) {}
  virtual void SetDoNotSell(bool /*doNotSell*/) {}

  virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, MaxColor color) = 0;
  virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
  virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  /// A value handed to the ad unit's next load (header-bidding responses).
  virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) = 0;
  virtual void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  const std::string& value) = 0;
  virtual void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                const std::string& value) = 0;
};

}  // namespace Tidekit::Platform
