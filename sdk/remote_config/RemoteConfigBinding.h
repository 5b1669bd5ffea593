#pragma once
// Remote config bindings: one remotely configurable member bound to its
// key. Making a binding writes its default back into the member at once (so
// binding never changes the member); registering it puts the default into
// the defaults handed to the service, the first time only; updating it
// writes the service's current value into the member.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/platform/IRemoteConfigService.h"
#include "sdk/remote_config/RemoteConfigurable.h"

namespace Tidekit::RemoteConfig {

using RemoteConfigDefaults = std::map<std::string, Platform::RemoteConfigDefault>;

class RemoteConfigBinding {
 public:
  explicit RemoteConfigBinding(std::string key) : Key(std::move(key)) {}
  virtual ~RemoteConfigBinding() = default;
  virtual void UpdateValue() = 0;
  virtual void RegisterSelfWith(RemoteConfigDefaults& defaults) = 0;
  /// "RemoteConfigBinding(Name:{key}, DefaultValue:{default})".
  [[nodiscard]] virtual std::string ToString() const = 0;

  const std::string Key;
};

template <class T>
class RemoteConfigBindingOf : public RemoteConfigBinding {
 public:
  RemoteConfigBindingOf(std::string key, T defaultValue, std::function<T(const std::string&)> getter,
                        std::function<void(T)> setter)
      : RemoteConfigBinding(std::move(key)),
        DefaultValue(std::move(defaultValue)),
        Getter(std::move(getter)),
        Setter(std::move(setter)) {
    Setter(DefaultValue);
  }
  void UpdateValue() override { Setter(Getter(Key)); }
  void RegisterSelfWith(RemoteConfigDefaults& defaults) override {
    if (hasRegistered) return;
    hasRegistered = true;
    defaults[Key] = Platform::RemoteConfigDefault(DefaultValue);
  }
  [[nodiscard]] std::string ToString() const override {
    return "RemoteConfigBinding(Name:" + Key +
           ", DefaultValue:" + Platform::RemoteConfigValue::TextOf(Platform::RemoteConfigDefault(DefaultValue)) + ")";
  }

  const T DefaultValue;
  const std::function<T(const std::string&)> Getter;
  const std::function<void(T)> Setter;

 private:
  bool hasRegistered = false;
};

class RemoteConfigBindingBool final : public RemoteConfigBindingOf<bool> {
  using RemoteConfigBindingOf::RemoteConfigBindingOf;
};
class RemoteConfigBindingDouble final : public RemoteConfigBindingOf<double> {
  using RemoteConfigBindingOf::RemoteConfigBindingOf;
};
class RemoteConfigBindingLong final : public RemoteConfigBindingOf<int64_t> {
  using RemoteConfigBindingOf::RemoteConfigBindingOf;
};
class RemoteConfigBindingString final : public RemoteConfigBindingOf<std::string> {
  using RemoteConfigBindingOf::RemoteConfigBindingOf;
};

class RemoteConfigBindingFactory {
 public:
  /// Reads the service's current value of a key.
  using ValueSource = std::function<Platform::RemoteConfigValue(const std::string& key)>;

  struct Result {
    std::unique_ptr<RemoteConfigBinding> binding;
    std::string error;  ///< set when the member's type is not supported
  };

  /// The binding of one member of `component` by the member's declared
  /// type (bool, float, double, int, int64_t, std::string). The binding
  /// holds the component by a checked reference: once the component is
  /// destroyed the binding writes nothing.
  [[nodiscard]] static Result Create(const std::string& key, engine::Component& component,
                                     const RemoteConfigMember& member, ValueSource values);
};

}  // namespace Tidekit::RemoteConfig
