#pragma once
// BaseCharacter: a patient model's material switcher. The model is authored
// with its default skin and hair materials; SetSkin / SetHair swap those
// slots for another material in every renderer switched on below the
// character (whether or not the character itself is shown yet).
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Velmora {

class BaseCharacter : public engine::Behaviour {
 public:
  engine::MaterialPtr DefaultSkinMaterial;
  engine::MaterialPtr DefaultHairMaterial;

  virtual void SetSkin(const engine::MaterialPtr& material);
  virtual void SetHair(const engine::MaterialPtr& material);

 protected:
  void Replace(const engine::MaterialPtr& from, const engine::MaterialPtr& to);
  [[nodiscard]] bool ActiveBelowCharacter(const engine::Transform& t) const;
};

// The character models; they add nothing to BaseCharacter.
class Justin : public BaseCharacter {};
class Susy : public BaseCharacter {};
class Jessy : public BaseCharacter {};
class Ozisan : public BaseCharacter {};
class AsianFemale : public BaseCharacter {};
class JessyUniv : public BaseCharacter {};
class SusiePony : public BaseCharacter {};

}  // namespace Velmora
