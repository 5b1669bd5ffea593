/*
 * Assembles the patient and the ears as trees of game objects made from simple procedural shapes.
 * BuildHuman makes a root and runs one BuildCharacter per character, which adds body, head and
 * hair in turn, stores the two animators in a HumanSetting and leaves the character switched off.
 * BuildEar places an ear root, hangs the outer skin, the lobe group and two alternative canals
 * under it, and hands them to the Ear component. Visible pieces go through Solid, which takes
 * materials by name, so those names have to be registered beforehand. Shapes are shared: through
 * the mesh cache, or through the static set in Meshes.
 */
#include "game/scene/ClinicBuilderParts.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/core/BaseCharacter.h"
#include "game/core/Ear.h"
#include "game/core/Human.h"
#include "game/core/HumanSetting.h"
#include "game/scene/SceneContext.h"
#include "game/scene/SceneParts.h"

namespace Velmora::ClinicBuilderParts {

using engine::GameObject;
using engine::Materials;
using engine::MeshBuilder;
namespace {
// Shapes come from the run's mesh cache, keyed by their parameters: a scene
// built again (every stage load) builds none of them twice.
engine::MeshCache& ClinicPartMeshes() { return engine::MeshCache::Current(); }
}  // namespace
using engine::Vector3;

// The pose is relative to the parent. Many calls leave out the rotation or scale and rely on the
// default arguments of the header's declaration.
GameObject& Solid(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh, const std::string& material,
                  Vector3 localPosition, Vector3 localEuler, Vector3 localScale) {
  return SceneParts::MeshChild(name, parent, std::move(mesh), material, {localPosition, localEuler, localScale});
}

namespace {

// ---- The patient ----

enum class HairStyle { Short, Long, Ponytail, Bald, Bob, Cap, Pigtails, CatEars };

// The hair and clothes fields are material names, and name is appended to "HumanSetting" to form
// the object's name. The pointers are not owned; string literals satisfy that, and BuildCharacter
// reads the spec only during its call.
struct CharacterSpec {
  const char* name;
  const char* hair;
  const char* clothes;
  HairStyle style;
};

// Returning the base type gives every instantiation the same signature, so its address can be
// passed to BuildCharacter as a plain function pointer. Character must be BaseCharacter or a class
// derived from it.
template <class Character>
BaseCharacter& AddCharacter(GameObject& go) {
  return go.AddComponent<Character>();
}

// The body and its animator (idle, wriggle when the ear hurts, thumbs up).
engine::Animator& BuildCharacterBody(GameObject& root, const CharacterSpec& spec) {
  auto& body = root.AddComponent<engine::Animator>();
  body.AddState("idle", engine::ProceduralMotion::Idle, 2.0f);
  body.AddState("mimi_komari", engine::ProceduralMotion::Wriggle, 0.8f).amplitude = 0.4f;
  body.AddState("thumbs_up", engine::ProceduralMotion::ThumbsUp, 1.0f);
  // The default is chosen by name, so it must match one of the states added above.
  body.defaultState = "idle";

  Solid("Legs", root.transform(), ClinicPartMeshes().Box({0.9f, 0.5f, 1.6f}), "Denim", {0, -0.7f, -0.5f});
  Solid("Body", root.transform(), ClinicPartMeshes().Capsule(0.55f, 1.9f), spec.clothes, {0, 0.3f, 0.2f}, {-10, 0, 0});
  Solid("ArmLeft", root.transform(), ClinicPartMeshes().Capsule(0.16f, 1.1f), "Skin", {-0.7f, 0.2f, 0.0f}, {-40, 0, 0});
  Solid("ArmRight", root.transform(), ClinicPartMeshes().Capsule(0.16f, 1.1f), "Skin", {0.7f, 0.2f, 0.0f}, {-40, 0, 0});
  return body;
}

// The head, with the face's animator (default, painful, smile).
GameObject& BuildCharacterHead(GameObject& root) {
  // The head is its own object so that the face's animator sits apart from the body's animator on
  // the root. BuildCharacter fetches it back from here with GetComponent.
  GameObject& head = GameObject::Create("Head", &root.transform());
  head.transform().set_localPosition({0, 1.7f, 0.35f});
  auto& face = head.AddComponent<engine::Animator>();
  face.AddState("emo_default", engine::ProceduralMotion::None, 1.0f);
  face.AddState("emo_painful", engine::ProceduralMotion::Painful, 0.6f);
  face.AddState("emo_smile", engine::ProceduralMotion::Smile, 1.2f);
  face.defaultState = "emo_default";
  Solid("Skull", head.transform(), ClinicPartMeshes().Sphere(0.55f, 24, 16), "Skin", {0, 0, 0});
  // The ears are sunk halfway into the skull: the scaled half-width is 0.14 * 0.5 = 0.07, so
  // around x = 0.56 they span 0.49 to 0.63, while the skull ends at 0.55.
  Solid("EarLeft", head.transform(), ClinicPartMeshes().Sphere(0.14f, 12, 8), "Skin", {-0.56f, 0, 0}, {0, 0, 0},
        {0.5f, 1.2f, 0.9f});
  Solid("EarRight", head.transform(), ClinicPartMeshes().Sphere(0.14f, 12, 8), "Skin", {0.56f, 0, 0}, {0, 0, 0},
        {0.5f, 1.2f, 0.9f});
  // The face looks along negative z. The eye's centre lies about 0.544 from the skull's centre,
  // just under the radius of 0.55, so roughly half of each eye stands out.
  Solid("EyeLeft", head.transform(), ClinicPartMeshes().Sphere(0.07f, 10, 8), "Eye", {-0.2f, 0.08f, -0.5f});
  Solid("EyeRight", head.transform(), ClinicPartMeshes().Sphere(0.07f, 10, 8), "Eye", {0.2f, 0.08f, -0.5f});
  Solid("Mouth", head.transform(), ClinicPartMeshes().Capsule(0.05f, 0.3f), "Lips", {0, -0.22f, -0.5f}, {0, 0, 90});
  return head;
}

// The character's hair (and hat or mask) on the head `h`.
void BuildCharacterHair(engine::Transform& h, HairStyle style, const std::string& hair) {
  // There is no default case: a style added to HairStyle without a case here would leave the head
  // bare without any error.
  switch (style) {
    case HairStyle::Short:
      // The flattened sphere covers the crown but not the face. Its top is at 0.12 + 0.58 * 0.75 =
      // 0.555, just above the skull's 0.55, and its front reaches z = 0.05 - 0.58 = -0.53, just
      // behind the skull's -0.55.
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.58f, 24, 12), hair, {0, 0.12f, 0.05f}, {0, 0, 0}, {1, 0.75f, 1});
      break;
    case HairStyle::Long:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.6f, 24, 12), hair, {0, 0.12f, 0.06f}, {0, 0, 0}, {1.05f, 0.8f, 1});
      Solid("HairBack", h, ClinicPartMeshes().Box({1.1f, 1.1f, 0.3f}), hair, {0, -0.4f, 0.45f});
      break;
    case HairStyle::Ponytail:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.58f, 24, 12), hair, {0, 0.12f, 0.05f}, {0, 0, 0}, {1, 0.75f, 1});
      Solid("Ponytail", h, ClinicPartMeshes().Capsule(0.18f, 0.9f), hair, {0, 0.1f, 0.7f}, {60, 0, 0});
      break;
    case HairStyle::Bald:
      Solid("HairSideLeft", h, ClinicPartMeshes().Sphere(0.2f, 12, 8), hair, {-0.5f, 0.05f, 0.15f});
      Solid("HairSideRight", h, ClinicPartMeshes().Sphere(0.2f, 12, 8), hair, {0.5f, 0.05f, 0.15f});
      Solid("Moustache", h, ClinicPartMeshes().Capsule(0.06f, 0.4f), hair, {0, -0.12f, -0.52f}, {0, 0, 90});
      break;
    case HairStyle::Bob:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.62f, 24, 12), hair, {0, 0.02f, 0.05f}, {0, 0, 0}, {1.05f, 0.95f, 1});
      Solid("Fringe", h, ClinicPartMeshes().Box({0.9f, 0.18f, 0.1f}), hair, {0, 0.33f, -0.5f});
      break;
    case HairStyle::Cap:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.58f, 24, 12), hair, {0, 0.1f, 0.05f}, {0, 0, 0}, {1, 0.7f, 1});
      // The cap and its peak use a fixed material, not the spec's. The cap's top at 0.25 + 0.6 *
      // 0.55 = 0.58 clears the hair's top at 0.1 + 0.58 * 0.7 = 0.506, so the hair does not poke
      // through.
      Solid("Cap", h, ClinicPartMeshes().Sphere(0.6f, 24, 12), "ShirtRed", {0, 0.25f, 0}, {0, 0, 0}, {1, 0.55f, 1});
      Solid("CapPeak", h, ClinicPartMeshes().Box({0.7f, 0.05f, 0.45f}), "ShirtRed", {0, 0.3f, -0.65f});
      break;
    case HairStyle::Pigtails:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.58f, 24, 12), hair, {0, 0.12f, 0.05f}, {0, 0, 0}, {1, 0.75f, 1});
      Solid("PigtailLeft", h, ClinicPartMeshes().Capsule(0.17f, 0.8f), hair, {-0.6f, 0.1f, 0.2f}, {0, 0, 35});
      // This side is always HairWhite, whatever the spec's hair, so the two pigtails can differ in
      // colour.
      Solid("PigtailRight", h, ClinicPartMeshes().Capsule(0.17f, 0.8f), "HairWhite", {0.6f, 0.1f, 0.2f}, {0, 0, -35});
      break;
    case HairStyle::CatEars:
      Solid("Hair", h, ClinicPartMeshes().Sphere(0.6f, 24, 12), hair, {0, 0.1f, 0.05f}, {0, 0, 0}, {1.02f, 0.8f, 1});
      Solid("CatEarLeft", h, ClinicPartMeshes().Cone(0.16f, 0.35f), hair, {-0.3f, 0.55f, 0}, {0, 0, 20});
      Solid("CatEarRight", h, ClinicPartMeshes().Cone(0.16f, 0.35f), hair, {0.3f, 0.55f, 0}, {0, 0, -20});
      Solid("Mask", h, ClinicPartMeshes().Box({0.75f, 0.16f, 0.1f}), "SuitBlack", {0, 0.1f, -0.52f});
      break;
  }
}

// Builds one complete character under parent. The add function decides which BaseCharacter type
// the root carries; everything else follows from the spec. The references taken here are used
// after further components are added, so component addresses must stay stable.
HumanSetting& BuildCharacter(engine::Transform& parent, const CharacterSpec& spec, BaseCharacter& (*add)(GameObject&)) {
  GameObject& root = GameObject::Create(std::string("HumanSetting") + spec.name, &parent);
  auto& setting = root.AddComponent<HumanSetting>();
  BaseCharacter& character = add(root);
  // These are the same materials the skin and hair meshes are built with, kept on the character as
  // its defaults. The clothes material is not recorded.
  character.DefaultSkinMaterial = Materials::Get("Skin");
  character.DefaultHairMaterial = Materials::Get(spec.hair);
  engine::Animator& body = BuildCharacterBody(root, spec);
  GameObject& head = BuildCharacterHead(root);
  BuildCharacterHair(head.transform(), spec.style, spec.hair);
  setting.BodyAnimator = &body;
  setting.FaceAnimator = head.GetComponent<engine::Animator>();
  setting.BaseCharacter = &character;
  // Every character starts inactive because all of them stand at the same spot under the Human
  // root. Whoever shows one has to activate its root.
  root.SetActive(false);
  return setting;
}

}  // namespace

// Creates the root without a parent, fills the Human's material set and its nine character
// pointers, then registers the root in the context as "Human".
Human& BuildHuman(SceneContext& ctx) {
  GameObject& root = GameObject::Create("Human");
  root.transform().set_position({2.0f, -2.3f, 5.4f});
  auto& human = root.AddComponent<Human>();
  // The materials are assigned by position, so their order must match the field order of
  // HumanParams. HairPink, used by Harley, is not among them.
  human.HumanParams = {Materials::Get("Skin"),      Materials::Get("SkinBlack"), Materials::Get("HairBlack"),
                       Materials::Get("HairBrown"), Materials::Get("HairGold"),  Materials::Get("HairOrange"),
                       Materials::Get("HairWhite")};
  engine::Transform& t = root.transform();
  human.HumanSettingJustin =
      &BuildCharacter(t, {"Justin", "HairBrown", "ShirtBlue", HairStyle::Short}, &AddCharacter<Justin>);
  human.HumanSettingSusy =
      &BuildCharacter(t, {"Susy", "HairOrange", "ShirtCoral", HairStyle::Long}, &AddCharacter<Susy>);
  human.HumanSettingJessy =
      &BuildCharacter(t, {"Jessy", "HairGold", "ShirtYellow", HairStyle::Ponytail}, &AddCharacter<Jessy>);
  human.HumanSettingOzisan =
      &BuildCharacter(t, {"Ozisan", "HairWhite", "ShirtGreen", HairStyle::Bald}, &AddCharacter<Ozisan>);
  human.HumanSettingAsianFemale =
      &BuildCharacter(t, {"AsianFemale", "HairBlack", "ShirtLilac", HairStyle::Bob}, &AddCharacter<AsianFemale>);
  human.HumanSettingJessyUniv =
      &BuildCharacter(t, {"JessyUniv", "HairGold", "ShirtRed", HairStyle::Cap}, &AddCharacter<JessyUniv>);
  human.HumanSettingSusyPony =
      &BuildCharacter(t, {"SusyPony", "HairOrange", "ShirtTeal", HairStyle::Ponytail}, &AddCharacter<SusiePony>);
  // This character and the next carry a plain BaseCharacter, so the component's type does not tell
  // them apart.
  human.HumanSettingCatWoman =
      &BuildCharacter(t, {"CatWoman", "HairBlack", "SuitBlack", HairStyle::CatEars}, &AddCharacter<BaseCharacter>);
  human.HumanSettingHarley =
      &BuildCharacter(t, {"Harley", "HairPink", "SuitHarley", HairStyle::Pigtails}, &AddCharacter<BaseCharacter>);
  ctx.Add("Human", root);
  return human;
}

// ---- The ear ----

namespace {

// The fixed shapes shared by all ears; black and white ears differ in materials only.
struct EarMeshes {
  engine::MeshPtr outer, lobeRim, lobeCover, single, multi, drum;
};

// Built on the first call and kept until the program ends. The tubes come straight from
// MeshBuilder rather than the cache, so this static is what saves rebuilding them for each ear.
const EarMeshes& Meshes() {
  static const EarMeshes meshes = [] {
    EarMeshes m;
    const float length = EarLayout::DeepDistance - EarLayout::MouthDistance;
    const float r0 = EarLayout::MouthRadius, r1 = EarLayout::DeepRadius;
    // The funnel narrows from radius 6 to r0 at z = 0, the same radius with which the single canal
    // begins, so skin and canal meet at the mouth.
    m.outer = MeshBuilder::Tube({{0, 0, -1.6f}, {0, 0, -0.6f}, {0, 0, 0}}, {6.0f, 3.2f, r0}, 40, true);
    // With tube radius 0.75 the ring's inner edge lies at r0 + 0.15, leaving the mouth open.
    m.lobeRim = ClinicPartMeshes().Torus(r0 + 0.9f, 0.75f, 40, 16);
    // Wider than the mouth by 1.2, so the disc closes it, with its edge hidden within the ring's
    // width.
    m.lobeCover = ClinicPartMeshes().Disc(r0 + 1.2f, 40);
    // The single canal bends gently down; the group canal is a little wider.
    m.single =
        MeshBuilder::Tube({{0, 0, 0}, {0, -0.1f, length * 0.35f}, {0, -0.25f, length * 0.7f}, {0, -0.3f, length}},
                          {r0, r0 * 0.85f + r1 * 0.15f, r0 * 0.4f + r1 * 0.6f, r1}, 32, true);
    m.multi = MeshBuilder::Tube({{0, 0, 0}, {0, 0, length * 0.5f}, {0, -0.15f, length}},
                                {r0 * 1.02f, (r0 + r1) * 0.52f, r1 * 1.05f}, 32, true);
    // A tenth larger than the single canal's end radius, so the disc overlaps the wall there
    // instead of leaving a gap around it.
    m.drum = ClinicPartMeshes().Disc(r1 * 1.1f, 32);
    return m;
  }();
  return meshes;
}

// The wall is drawn and collided with the same mesh, so contact matches what is seen; mesh is
// therefore copied into Solid, not moved. The EarWall layer is set on the canal object itself. The
// eardrum sits 0.05 before the end, inside the tube.
GameObject& Canal(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh, const std::string& material,
                  const engine::MeshPtr& drum, float length) {
  GameObject& canal = Solid(name, parent, mesh, material, {0, 0, 0});
  auto& wall = canal.AddComponent<engine::MeshCollider>();
  wall.sharedMesh = mesh;
  canal.set_layer(Layers::EarWall);
  Solid("Eardrum", canal.transform(), drum, "Eardrum", {0, -0.3f, length - 0.05f}, {-90, 0, 0});
  return canal;
}

}  // namespace

// Builds one ear under parent, posed from EarLayout, with the canal running along the root's local
// positive z from the mouth at 0. It takes no SceneContext, so registering the ear is left to the
// caller.
Ear& BuildEar(const std::string& name, engine::Transform* parent, bool black) {
  const EarMeshes& m = Meshes();
  const float length = EarLayout::DeepDistance - EarLayout::MouthDistance;
  GameObject& root = GameObject::Create(name, parent);
  root.transform().set_position(EarLayout::CanalOrigin());
  root.transform().set_rotation(EarLayout::CameraRotation());
  auto& ear = root.AddComponent<Ear>();
  const std::string skin = black ? "SkinBlack" : "Skin";
  Solid("Outer", root.transform(), m.outer, skin, {0, 0, 0});

  // Rim, cover and lobule share one parent, so the Ear can handle the whole lobe through a single
  // pointer. They sit at negative z, outside the mouth.
  GameObject& lobe = GameObject::Create("Earlobe", &root.transform());
  Solid("Rim", lobe.transform(), m.lobeRim, skin, {0, 0, -0.7f}, {90, 0, 0});
  Solid("Cover", lobe.transform(), m.lobeCover, skin, {0, 0, -0.9f}, {-90, 0, 0});
  Solid("Lobule", lobe.transform(), ClinicPartMeshes().Sphere(1.0f, 24, 16), skin, {0, -2.9f, -0.9f}, {0, 0, 0},
        {1.1f, 0.9f, 0.5f});

  GameObject& single =
      Canal("EarInsideSingle", root.transform(), m.single, black ? "CanalWallBlack" : "CanalWall", m.drum, length);
  GameObject& multi =
      Canal("EarInsideMulti", root.transform(), m.multi, black ? "CanalMultiBlack" : "CanalMulti", m.drum, length);
  // Both canals occupy the same space and each has a wall collider, so only the single one starts
  // active. Code that switches must turn one off as it turns the other on.
  multi.SetActive(false);

  ear.Earlobe = &lobe;
  ear.EarInsideSingle = &single;
  ear.EarInsideMulti = &multi;
  return ear;
}

}  // namespace Velmora::ClinicBuilderParts
