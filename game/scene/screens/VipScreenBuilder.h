#pragma once
// VipScreenBuilder: the VIP customer's offer — a banner with a crown and
// what the VIP pays, the "Serve VIP" rewarded-ad button and "No thanks".
namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class VipCustomerUI;

class VipScreenBuilder {
 public:
  /// The hidden "VipCustomerUI" screen filling `screens`.
  static VipCustomerUI& Build(engine::Transform& screens);

 private:
  static void BuildBanner(engine::Transform& root);
  static void BuildChoice(VipCustomerUI& vip, engine::Transform& root);
};

}  // namespace Velmora
