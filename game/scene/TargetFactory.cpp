/*
 * Builds the targets of an ear as small object trees of shared meshes, triggers and effects, one
 * recipe per kind. BuildTarget is the way in: it checks the kind, makes sure the materials exist,
 * poses the root and then hands it to the recipe of that kind. That order matters, because the
 * recipes fetch materials by name and several read the root's world position to vary their look or
 * motion. Meshes come from a shared cache and materials from a shared register, so changing one of
 * them changes it for all targets that use it. The recipes also wire the gameplay components to
 * the parts they drive.
 */
#include "game/scene/TargetFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameTypes.h"
#include "game/core/OvalMove.h"
#include "game/core/TSVReaderUtils.h"
#include "game/scene/SceneContext.h"
#include "game/scene/SceneParts.h"
#include "game/tools/EarHair.h"
#include "game/tools/EndParts.h"
#include "game/tools/GoldOre.h"
#include "game/tools/Katakuso.h"
#include "game/tools/Pimple.h"
#include "game/tools/Porokuso.h"
#include "game/tools/Spider.h"
#include "game/tools/TriggerRelay.h"
#include "game/tools/WarWaxDry.h"
#include "game/tools/Worm.h"
#include "game/ui/Palette.h"

namespace Velmora {

using engine::GameObject;
using engine::Vector3;

namespace {

// ---- Materials -----------------------------------------------------------------

// The wart's irritation ladders: skin tone to angry red, four steps each.
const char* const kWartWhite[] = {"WartWhite0", "WartWhite1", "WartWhite2", "WartWhite3"};
// Keep both ladders at four entries: RegisterMaterials fills them in one loop over indices 0 to 3,
// and BuildWart uses entry 0 as the look at rest.
const char* const kWartBlack[] = {"WartBlack0", "WartBlack1", "WartBlack2", "WartBlack3"};

// Finds or registers. The first registration of a name wins: a later call returns that material
// and ignores the colour and smoothness passed in.
engine::MaterialPtr Mat(const char* name, engine::Color color, float smoothness = 0.3f) {
  if (auto found = engine::Materials::Find(name)) return found;
  auto m = engine::Materials::Register(name, color);
  m->smoothness = smoothness;
  return m;
}

// Blends in a straight line from a to b and forces alpha to 1. t is not clamped, so callers keep
// it within 0 to 1.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

engine::MaterialPtr Get(const char* name) { return engine::Materials::Get(name); }

// Targets of one kind share their meshes, across every stage and every
// load of the scene.
engine::MeshCache& TargetMeshes() { return engine::MeshCache::Current(); }

// ---- Building blocks ---------------------------------------------------------------

// Every part of a target stays out of the steering ray's way.
GameObject& Part(const std::string& name, engine::Transform& parent, Vector3 localPosition = Vector3(0),
                 Vector3 localEuler = Vector3(0), Vector3 localScale = Vector3(1)) {
  return SceneParts::Child(name, parent, {localPosition, localEuler, localScale, Layers::IgnoreRaycast});
}

GameObject& Solid(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                  const engine::MaterialPtr& material, Vector3 localPosition = Vector3(0),
                  Vector3 localEuler = Vector3(0), Vector3 localScale = Vector3(1)) {
  return SceneParts::MeshChild(name, parent, std::move(mesh), material,
                               {localPosition, localEuler, localScale, Layers::IgnoreRaycast});
}

engine::SphereCollider& Trigger(GameObject& go, float radius, Vector3 center = Vector3(0)) {
  auto& c = go.AddComponent<engine::SphereCollider>();
  c.radius = radius;
  c.center = center;
  c.isTrigger = true;
  return c;
}

// Switches off the automatic start, so an effect stays quiet until something plays it; the gold
// ore's shine turns it back on.
engine::ParticleEffect& Effect(const std::string& name, engine::Transform& parent, engine::ParticleKind kind,
                               Vector3 localPosition = Vector3(0)) {
  GameObject& go = Part(name, parent, localPosition);
  auto& fx = go.AddComponent<engine::ParticleEffect>(kind);
  fx.playOnAwake = false;
  return fx;
}

// A small, stable spread of numbers from a position, so a stage looks the
// same every time it is built.
float Hash01(const Vector3& p, float salt) {
  // The large factor pushes the quickly varying digits of the sine into the fraction, which is
  // what gets returned. Subtracting the floor keeps negative values in range too: -2.3 gives -2.3
  // + 3 = 0.7. Different salts draw different numbers from the same position.
  const float h = std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f + salt) * 43758.5453f;
  return h - std::floor(h);
}

// ---- Kinds ---------------------------------------------------------------------------
// Every root uses the surface frame: up points out of the wall towards the
// viewer, so "down" sinks into the wall.

void BuildWart(GameObject& root, bool gold, const TargetOptions& options) {
  root.set_tag(std::string(Tags::Ibo));
  auto& wart = root.AddComponent<EndParts>();
  wart._IsGold = gold;
  // Both ladders are handed over whatever the ear's colour is, in order from calm to angry; only
  // the starting look below depends on the ear, and gold overrides it.
  for (const char* n : kWartWhite) wart._IboMaterialChanger.WhiteMaterials.push_back(Get(n));
  for (const char* n : kWartBlack) wart._IboMaterialChanger.BlackMaterials.push_back(Get(n));
  engine::MaterialPtr look = gold ? Get("Gold") : Get(options.blackEar ? kWartBlack[0] : kWartWhite[0]);
  GameObject& body =
      Solid("Wart", root.transform(), TargetMeshes().Sphere(0.13f, 16, 10), look, {0, 0.03f, 0}, {}, {1, 0.75f, 1});
  wart._MeshRenderer = body.GetComponent<engine::MeshRenderer>();
  // The bumps hang under the body, so its 0.75 height scale flattens them as well: this one sits
  // at 0.03 + 0.07 * 0.75 = 0.0825 above the root.
  Solid("Bump", body.transform(), TargetMeshes().Sphere(0.06f, 10, 6), look, {0.06f, 0.07f, 0.03f});
  Solid("Bump", body.transform(), TargetMeshes().Sphere(0.05f, 10, 6), look, {-0.05f, 0.06f, -0.04f});
  wart.blood_ef = &Effect("Blood", root.transform(), engine::ParticleKind::Blood, {0, 0.1f, 0});
  wart._SmokeLaser = &Effect("SmokeLaser", root.transform(), engine::ParticleKind::Smoke, {0, 0.12f, 0});
  Trigger(root, 0.19f);
}

// The tag, the component and the trigger go on each flake and not on the root, so the three are
// separate targets that merely share a place.
void BuildFlakes(GameObject& root, bool gold) {
  // A group of three: the first is one of the pieces that vanish on the
  // swab, the others stick around its tip.
  static const char* const kNames[] = {"prokuso.001", "prokuso.002", "prokuso.004"};
  static const Vector3 kOffsets[] = {{-0.09f, 0, 0.05f}, {0.08f, 0, 0.06f}, {0.0f, 0, -0.09f}};
  const engine::MaterialPtr look = gold ? Get("Gold") : Get("Flake");
  // The world position seeds the turn of each flake, with its index as the salt, so the three
  // differ from each other but come out the same on every build.
  const Vector3 at = root.transform().position();
  for (int i = 0; i < 3; ++i) {
    // Up points into the canal, so the settling ray looks back out of the
    // ear and the flake keeps the place the stage gives it.
    GameObject& flake = Solid(kNames[i], root.transform(), TargetMeshes().Sphere(0.085f, 12, 8), look, kOffsets[i],
                              {180, Hash01(at, static_cast<float>(i)) * 360, 0}, {1.2f, 0.45f, 0.9f});
    flake.set_tag(std::string(Tags::Prokuso));
    auto& p = flake.AddComponent<Porokuso>();
    // A mask with the single bit of the ear wall's layer, so the flake's ray is meant for the wall
    // and nothing else.
    p._WallLayerMask = 1 << Layers::EarWall;
    Trigger(flake, 0.11f);
  }
}

void BuildHair(GameObject& root) {
  root.set_tag(std::string(Tags::Earhair));
  root.AddComponent<EarHair>();
  // A hair leaning out of the wall, curling a little at its end.
  GameObject& hair = Part("Hair", root.transform(), {0, 0, 0}, {0, 0, -35});
  const engine::MaterialPtr look = Get("HairStrand");
  Solid("Root", hair.transform(), TargetMeshes().Cylinder(0.018f, 0.22f, 6), look, {0, 0.11f, 0});
  Solid("Tip", hair.transform(), TargetMeshes().Cylinder(0.014f, 0.16f, 6), look, {0.04f, 0.27f, 0}, {0, 0, -28});
  // The capsule belongs to the root and not to the tilted Hair part, so it keeps to the root's
  // axes; its centre is shifted along x, the side the hair leans towards.
  auto& c = root.AddComponent<engine::CapsuleCollider>();
  c.isTrigger = true;
  c.radius = 0.12f;
  c.height = 0.42f;
  c.center = {0.05f, 0.16f, 0};
}

// Shared by the wax lump and the gold ore. Wax must offer _BreakStages and _DebrisEffect; the
// typed reference is returned so the caller can go on to set fields only its own type has. Both
// get the Katakuso tag, so the component type is what tells them apart.
template <class Wax>
Wax& BuildLump(GameObject& root, bool gold) {
  root.set_tag(std::string(Tags::Katakuso));
  auto& wax = root.AddComponent<Wax>();
  const engine::MaterialPtr look = gold ? Get("GoldOre") : Get("Katakuso");
  const engine::MaterialPtr fleck = gold ? Get("Gold") : Get("KatakusoDark");
  // Three break stages: whole, cracked in two, a last crumb.
  GameObject& whole = Part("Break0", root.transform());
  Solid("Lump", whole.transform(), TargetMeshes().Sphere(0.17f, 14, 10), look, {0, 0.08f, 0}, {}, {1, 0.8f, 0.9f});
  Solid("Fleck", whole.transform(), TargetMeshes().Sphere(0.07f, 8, 6), fleck, {0.08f, 0.15f, 0.05f});
  GameObject& cracked = Part("Break1", root.transform());
  Solid("Half", cracked.transform(), TargetMeshes().Sphere(0.12f, 12, 8), look, {-0.07f, 0.06f, 0}, {}, {1, 0.8f, 1});
  Solid("Half", cracked.transform(), TargetMeshes().Sphere(0.1f, 12, 8), look, {0.09f, 0.05f, 0.03f});
  GameObject& crumb = Part("Break2", root.transform());
  // The crumb takes the fleck material and not the lump's, so the last piece of a gold ore is
  // plain gold.
  Solid("Crumb", crumb.transform(), TargetMeshes().Sphere(0.08f, 10, 6), fleck, {0, 0.04f, 0});
  // Only the whole lump starts visible. The list below must stay in breaking order, from whole to
  // crumb.
  cracked.SetActive(false);
  crumb.SetActive(false);
  wax._BreakStages = {&whole, &cracked, &crumb};
  GameObject& debris = Part("Debris", root.transform(), {0, 0.15f, 0});
  auto& fx = debris.AddComponent<engine::ParticleEffect>(engine::ParticleKind::Debris);
  fx.playOnAwake = false;
  // The debris takes its colours from the two materials in use, so ore and wax each scatter pieces
  // that match the lump.
  fx.startColors = {look->color, fleck->color};
  wax._DebrisEffect = &debris;
  // One trigger on the root serves all three stages; it neither shrinks nor vanishes when a stage
  // object is switched off.
  Trigger(root, 0.21f, {0, 0.06f, 0});
  return wax;
}

void BuildWorm(GameObject& root) {
  root.set_tag(std::string(Tags::Worm));
  auto& worm = root.AddComponent<Worm>();
  GameObject& body = Part("Body", root.transform(), {0, 0.05f, 0});
  auto& anim = body.AddComponent<engine::Animator>();
  anim.AddState("wriggle", engine::ProceduralMotion::Wriggle, 0.8f);
  worm.Animator = &anim;
  const engine::MaterialPtr look = Get("Worm");
  for (int i = 0; i < 5; ++i) {
    // The centres run from -0.16 to 0.16 in steps of 0.08. With a radius of 0.045 neighbours
    // overlap by 0.01, so the body shows no gaps. The last segment, the one with the eye, is
    // slightly thicker, and the sine gives the row a gentle wave.
    const float x = -0.16f + 0.08f * static_cast<float>(i);
    const float r = 0.045f + (i == 4 ? 0.01f : 0.0f);
    Solid("Segment", body.transform(), TargetMeshes().Sphere(r, 10, 6), look, {x, 0.02f * std::sin(i * 1.3f), 0});
  }
  Solid("Eye", body.transform(), TargetMeshes().Sphere(0.012f, 6, 4), Get("Eye"), {0.17f, 0.03f, 0.03f});
  // The capsule sits on the root and not on the animated body; direction 0 lays it along x, the
  // line of the segments.
  auto& c = root.AddComponent<engine::CapsuleCollider>();
  c.isTrigger = true;
  c.direction = 0;
  c.radius = 0.13f;
  c.height = 0.5f;
  c.center = {0, 0.05f, 0};
}

// The canal's radius at a world point, as the ear builder shapes it near the
// tip plane.
float CanalRadiusAt(const Vector3& world) {
  // Depth is measured along the canal's axis from its origin. The radius narrows evenly over the
  // first 35% of the length and then stays at 85% of the mouth radius plus 15% of the deep one:
  // with radii of 1 and 0.5 that would be 0.925. Points in front of the origin get the mouth
  // radius.
  const float along = glm::dot(world - EarLayout::CanalOrigin(), EarLayout::Forward());
  const float length = EarLayout::DeepDistance - EarLayout::MouthDistance;
  const float t = std::clamp(along / (length * 0.35f), 0.0f, 1.0f);
  const float r0 = EarLayout::MouthRadius, r1 = EarLayout::DeepRadius;
  return r0 + ((r0 * 0.85f + r1 * 0.15f) - r0) * t;
}

void BuildSpider(GameObject& root) {
  root.set_tag(std::string(Tags::Spider));
  auto& spider = root.AddComponent<Spider>();
  GameObject& view = Part("SpiderView", root.transform());
  auto& anim = view.AddComponent<engine::Animator>();
  anim.AddState("walk", engine::ProceduralMotion::Walk, 0.5f);
  anim.AddState("idle", engine::ProceduralMotion::Idle, 1.5f);
  anim.defaultState = "walk";
  spider.Animator = &anim;
  const engine::MaterialPtr look = Get("Spider");
  Solid("Abdomen", view.transform(), TargetMeshes().Sphere(0.09f, 12, 8), look, {0, 0, -0.07f});
  Solid("Head", view.transform(), TargetMeshes().Sphere(0.06f, 10, 6), look, {0, 0, 0.05f});
  Solid("Eye", view.transform(), TargetMeshes().Sphere(0.015f, 6, 4), Get("SpiderEye"), {0.025f, 0.03f, 0.1f});
  Solid("Eye", view.transform(), TargetMeshes().Sphere(0.015f, 6, 4), Get("SpiderEye"), {-0.025f, 0.03f, 0.1f});
  // The side takes the values -1 and 1, giving four legs on each side at z 0.06, 0.01, -0.04 and
  // -0.09. The tilt follows the side, so the legs slope down outwards on both.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      const float z = 0.06f - 0.05f * static_cast<float>(i);
      Solid("Leg", view.transform(), TargetMeshes().Cylinder(0.01f, 0.2f, 5), look, {side * 0.09f, -0.01f, z},
            {0, 0, side * 70.0f});
    }
  Trigger(view, 0.2f);
  view.AddComponent<TriggerRelay>().target = &spider;  // the catch is the spider's
  spider.SpiderView = &view;

  // Where the spider was put, seen from the canal's axis at the same depth.
  const Vector3 p = root.transform().position();
  // Splits the position into k, the nearest point on the canal's axis, and w, the unit direction
  // from there to the spider. This is world space, as the EarLayout points are, so the root must
  // already be posed.
  const Vector3 f = EarLayout::Forward();
  const Vector3 origin = EarLayout::CanalOrigin();
  const Vector3 k = origin + f * glm::dot(p - origin, f);
  Vector3 w = p - k;
  const float rho = glm::length(w);
  // On the axis itself there is no outward direction, and dividing by a length near zero would
  // spoil the patrol's rotation, so the root's right side stands in.
  w = rho > 1e-3f ? w / rho : root.transform().right();

  GameObject& centre = Part("CenterPosition", root.transform());
  // Set in world space after parenting, which puts it on the axis whatever the root's own turn and
  // scale are.
  centre.transform().set_position(k);
  spider.CenterPositionObject = &centre;
  // The guide circles on a narrow oval across the spider's direction, so the
  // spider patrols an arc of the wall about where it was put; the pull
  // towards the centre brings it back to its own distance from the axis.
  constexpr float kGuideOffset = 0.5f;
  GameObject& patrol = Part("Patrol", centre.transform());
  // With f as forward and f x w as up, the patrol's local x axis comes out as w. The guide's
  // offset along x therefore points from the axis towards the spider, and local y runs across it,
  // around the wall.
  patrol.transform().set_rotation(engine::math::LookRotation(f, glm::cross(f, w)));
  GameObject& guide = Part("OvalMove", patrol.transform(), {kGuideOffset, 0, 0});
  auto& oval = guide.AddComponent<OvalMove>();
  oval.OvalMoveAxis = OvalMoveAxis::AxisZ;
  oval.nSpeed = 1.2f;
  oval.nRadiusX = 0.02f;
  oval.nRadiusY = 0.16f;
  // The starting angle comes from the position, so spiders in different places are out of step,
  // yet each build repeats the same motion.
  oval.nDegree = Hash01(p, 3) * 360;
  spider._OvalMove = &guide;
  // The gap between the wall and the spider's place, as a share of the guide offset: a wall at 1.0
  // and a spider at 0.8 give 0.2 / 0.5 = 0.4. A spider placed at or beyond the wall gets 0 and not
  // a negative pull.
  spider._DebugParam = std::max(0.0f, (CanalRadiusAt(p) - rho) / kGuideOffset);
  spider._WallLayerMask = 1 << Layers::EarWall;
  GameObject& marker = Part("BugPosition", root.transform());
  spider._BugPosition = &marker;
}

void BuildPimple(GameObject& root, const TargetOptions& options) {
  root.set_tag(std::string(Tags::Pimple));
  auto& pimple = root.AddComponent<Pimple>();
  // A variant of 0 or more fixes the look and is clamped to the five there are, so 7 becomes 4; a
  // negative one leaves the choice to the position.
  if (options.variant >= 0) {
    pimple.UmiType = std::clamp(options.variant, 0, 4);
  } else {
    // Most pimples take two sprays; about one in four is ripe.
    const float h = Hash01(root.transform().position(), 7);
    // Below 0.55 gives type 0 and below 0.75 type 1. The last quarter is stretched to 0 to 3 and
    // cut into thirds: 0.80 gives 2, 0.90 gives 3 and 0.95 gives 4. The remainder catches a hash
    // rounded up to exactly 1, which would otherwise yield 5.
    pimple.UmiType = h < 0.55f ? 0 : h < 0.75f ? 1 : 2 + static_cast<int>((h - 0.75f) * 12) % 3;
  }
  const engine::MaterialPtr red = Get("Pimple");
  const engine::MaterialPtr head = Get("PimpleHead");
  const engine::MaterialPtr yellow = Get("PimpleRipe");
  // Makes one look, hidden, and appends it to Umis; a null top means a bump without a head. The
  // head's height follows the bump's radius so that it pokes out: for Umi1 the bump ends at 0.02 +
  // 0.15 * 0.6 = 0.11 and the head at 0.0825 + 0.06 = 0.1425.
  auto look = [&](const char* name, float r, const engine::MaterialPtr& top, float topR) {
    GameObject& go = Part(name, root.transform());
    Solid("Bump", go.transform(), TargetMeshes().Sphere(r, 14, 8), red, {0, 0.02f, 0}, {}, {1, 0.6f, 1});
    if (top) Solid("Head", go.transform(), TargetMeshes().Sphere(topR, 10, 6), top, {0, r * 0.55f, 0});
    go.SetActive(false);
    pimple.Umis.emplace_back(&go);
  };
  // The order of these calls sets each look's index in Umis, which has the same range, 0 to 4, as
  // UmiType.
  look("Umi0", 0.12f, nullptr, 0);
  look("Umi1", 0.15f, red, 0.06f);
  look("Umi2", 0.13f, head, 0.06f);
  look("Umi3", 0.14f, yellow, 0.07f);
  look("Umi4", 0.16f, yellow, 0.09f);
  Trigger(root, 0.2f, {0, 0.04f, 0});
}

// A flat crumb and a small round one share a single component and trigger, so they count as one
// target.
void BuildDryWax(GameObject& root) {
  // Its body is made when it is knocked loose (WarWaxDry): a scene full of
  // resting crumbs carries no bodies.
  root.AddComponent<WarWaxDry>();
  Solid("Crumb", root.transform(), TargetMeshes().Sphere(0.08f, 10, 6), Get("DryWax"), {0, 0.03f, 0}, {},
        {1.3f, 0.6f, 1});
  Solid("Crumb", root.transform(), TargetMeshes().Sphere(0.05f, 8, 6), Get("DryWax"), {0.08f, 0.02f, 0.03f});
  Trigger(root, 0.14f);
  // It is only knocked loose; once falling, it is gone from view soon.
  root.set_layer(Layers::IgnoreRaycast);
}

}  // namespace

// The list BuildTarget checks against. A kind added here also needs its own branch there, or it is
// built as dry wax by the final else.
const std::vector<std::string>& TargetFactory::Kinds() {
  static const std::vector<std::string> kinds = {"Prokuso", "ProkusoGold", "Ibo",    "IboGold", "Earhair",  "Katakuso",
                                                 "GoldOre", "Worm",        "Spider", "Pimple",  "WarWaxDry"};
  return kinds;
}

// Can be called again at no harm, since materials already registered are kept; StageBuilder calls
// it once up front and BuildTarget before every target.
void TargetFactory::RegisterMaterials() {
  const engine::Color angry{0.86f, 0.18f, 0.22f, 1};
  const engine::Color light{0.93f, 0.70f, 0.60f, 1};
  const engine::Color dark{0.45f, 0.28f, 0.22f, 1};
  for (int i = 0; i < 4; ++i) {
    // t runs 0, 1/3, 2/3, 1, so step 0 is the plain skin tone. The factors stop short of full red,
    // leaving some skin tone in the last step: the light ear's green goes from 0.70 to 0.70 - 0.52
    // * 0.85 = 0.258.
    const float t = static_cast<float>(i) / 3.0f;
    Mat(kWartWhite[i], Mix(light, angry, t * 0.85f), 0.45f);
    Mat(kWartBlack[i], Mix(dark, angry, t * 0.7f), 0.45f);
  }
  // The check is needed here because metallic is set after Mat returns; without it, a Gold
  // registered elsewhere would have its metallic value overwritten.
  if (!engine::Materials::Find("Gold")) {
    auto gold = Mat("Gold", Palette::Gold, 0.9f);
    gold->metallic = 1.0f;
  }
  if (!engine::Materials::Find("Katakuso")) Mat("Katakuso", {0.55f, 0.38f, 0.16f, 1}, 0.2f);
  if (!engine::Materials::Find("Eye")) Mat("Eye", {0.15f, 0.15f, 0.2f, 1}, 0.9f);
  Mat("KatakusoDark", {0.38f, 0.25f, 0.10f, 1}, 0.15f);
  Mat("GoldOre", {0.50f, 0.44f, 0.36f, 1}, 0.4f);
  Mat("Flake", {0.95f, 0.86f, 0.55f, 1}, 0.2f);
  Mat("HairStrand", {0.22f, 0.16f, 0.12f, 1}, 0.4f);
  Mat("Worm", {0.92f, 0.55f, 0.62f, 1}, 0.6f);
  Mat("Spider", {0.18f, 0.16f, 0.20f, 1}, 0.5f);
  Mat("SpiderEye", {0.95f, 0.25f, 0.25f, 1}, 0.9f)->emissionColor = {0.4f, 0.05f, 0.05f, 1};
  Mat("Pimple", {0.93f, 0.42f, 0.42f, 1}, 0.5f);
  Mat("PimpleHead", {0.99f, 0.97f, 0.90f, 1}, 0.6f);
  Mat("PimpleRipe", {0.98f, 0.88f, 0.45f, 1}, 0.6f);
  Mat("DryWax", {0.80f, 0.70f, 0.48f, 1}, 0.1f);
}

// Takes the pose relative to the parent and returns the root with its parts in place. The parent
// should already stand where it belongs, as some recipes read world positions while building.
GameObject& TargetFactory::BuildTarget(std::string_view kind, engine::Transform& parent, const Vector3& localPosition,
                                       const engine::Quaternion& localRotation, float scale,
                                       const TargetOptions& options) {
  const auto& kinds = Kinds();
  // Checked before anything is created, so an unknown kind leaves no half-made object behind.
  // StageBuilder::BuildStageObject catches the error and records it for the stage.
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
    throw ContentError("target kind \"" + std::string(kind) + "\" is not known");
  RegisterMaterials();

  GameObject& root = GameObject::Create(std::string(kind), &parent);
  root.set_layer(Layers::IgnoreRaycast);
  root.transform().set_localPosition(localPosition);
  // The surface frame: the given rotation looks down the canal; turned so
  // that up faces the viewer.
  root.transform().set_localRotation(localRotation * engine::math::Euler(-90, 0, 0));
  root.transform().set_localScale(Vector3(scale));

  // The final else stands for WarWaxDry alone, which holds only because the check above has turned
  // unknown kinds away.
  if (kind == "Ibo")
    BuildWart(root, false, options);
  else if (kind == "IboGold")
    BuildWart(root, true, options);
  else if (kind == "Prokuso")
    BuildFlakes(root, false);
  else if (kind == "ProkusoGold")
    BuildFlakes(root, true);
  else if (kind == "Earhair")
    BuildHair(root);
  else if (kind == "Katakuso")
    BuildLump<Katakuso>(root, false);
  else if (kind == "GoldOre") {
    GoldOre& ore = BuildLump<GoldOre>(root, true);
    auto& shine = Effect("Kirakira", root.transform(), engine::ParticleKind::Shine, {0, 0.12f, 0});
    // Undoes the quiet start set by Effect: the ore glitters from the moment it wakes and keeps on
    // doing so.
    shine.playOnAwake = true;
    shine.looping = true;
    ore._Kirakira = &shine;
  } else if (kind == "Worm")
    BuildWorm(root);
  else if (kind == "Spider")
    BuildSpider(root);
  else if (kind == "Pimple")
    BuildPimple(root, options);
  else
    BuildDryWax(root);
  return root;
}

}  // namespace Velmora
