#pragma once
// Remotely configurable components. A component class marks itself by
// deriving from RemoteConfigurable<Self> and lists its remotely configurable
// fields and properties once, in a static DeclareRemoteConfigValues:
//
//   class AdRules : public engine::Behaviour, public RemoteConfigurable<AdRules> {
//    public:
//     int interval = 30;
//     float volume() const;
//     void set_volume(float v);
//     static void DeclareRemoteConfigValues(RemoteConfigDeclaration<AdRules>& d) {
//       d.Field("interval", &AdRules::interval);                 // key "interval"
//       d.Field("interval", &AdRules::interval, "ad_interval");  // explicit key
//       d.Property("volume", &AdRules::volume, &AdRules::set_volume);
//     }
//   };
//
// The remote config manager's scan of a scene finds these components on the
// root objects and binds each declared member to its key (Part of the
// manager: RegisterRemoteConfigValuesInScene). Supported member types are
// bool, float, double, int, int64_t and std::string; any other is reported
// by the scan.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Tidekit::RemoteConfig {

class RemoteConfigurableBase;

/// One declared member, reflected once per component type.
struct RemoteConfigMember {
  enum class Kind { Field, Property };
  std::string name;
  std::optional<std::string> key;  ///< absent: the member's name is the key
  Kind kind = Kind::Field;
  std::type_index type = typeid(void);
  std::string typeName;  ///< the declared type's full name
  std::function<std::any(RemoteConfigurableBase&)> get;
  std::function<void(RemoteConfigurableBase&, const std::any&)> set;
};

/// The demangled full name of a type.
[[nodiscard]] std::string TypeFullName(const std::type_info& type);

/// The marker of a remotely configurable component (inherited by subclasses).
class RemoteConfigurableBase {
 public:
  virtual ~RemoteConfigurableBase() = default;
  /// The members this component's class declares, fields first.
  [[nodiscard]] virtual std::vector<RemoteConfigMember> ReflectRemoteConfigMembers() const = 0;
};

template <class Self>
class RemoteConfigDeclaration {
 public:
  template <class T>
  void Field(std::string name, T Self::*member, std::optional<std::string> key = std::nullopt) {
    RemoteConfigMember m;
    m.name = std::move(name);
    m.key = std::move(key);
    m.kind = RemoteConfigMember::Kind::Field;
    m.type = typeid(T);
    m.typeName = TypeFullName(typeid(T));
    m.get = [member](RemoteConfigurableBase& b) { return std::any(static_cast<Self&>(b).*member); };
    m.set = [member](RemoteConfigurableBase& b, const std::any& v) {
      static_cast<Self&>(b).*member = std::any_cast<const T&>(v);
    };
    members_.push_back(std::move(m));
  }

  template <class T, class Arg>
  void Property(std::string name, T (Self::*getter)() const, void (Self::*setter)(Arg),
                std::optional<std::string> key = std::nullopt) {
    using Value = std::remove_cvref_t<T>;
    RemoteConfigMember m;
    m.name = std::move(name);
    m.key = std::move(key);
    m.kind = RemoteConfigMember::Kind::Property;
    m.type = typeid(Value);
    m.typeName = TypeFullName(typeid(Value));
    m.get = [getter](RemoteConfigurableBase& b) { return std::any(Value((static_cast<Self&>(b).*getter)())); };
    m.set = [setter](RemoteConfigurableBase& b, const std::any& v) {
      (static_cast<Self&>(b).*setter)(std::any_cast<const Value&>(v));
    };
    members_.push_back(std::move(m));
  }

  [[nodiscard]] std::vector<RemoteConfigMember> TakeMembers() {
    std::stable_partition(members_.begin(), members_.end(),
                          [](const RemoteConfigMember& m) { return m.kind == RemoteConfigMember::Kind::Field; });
    return std::move(members_);
  }

 private:
  std::vector<RemoteConfigMember> members_;
};

template <class Self>
class RemoteConfigurable : public RemoteConfigurableBase {
 public:
  [[nodiscard]] std::vector<RemoteConfigMember> ReflectRemoteConfigMembers() const override {
    RemoteConfigDeclaration<Self> declaration;
    Self::DeclareRemoteConfigValues(declaration);
    return declaration.TakeMembers();
  }
};

}  // namespace Tidekit::RemoteConfig
