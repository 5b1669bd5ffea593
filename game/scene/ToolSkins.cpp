/*
 * Builds the visible skins, contact volumes, lamp mounts and effects of the six tools, under
 * objects that already carry their tool component. Each builder registers the shared materials,
 * makes four skins as sibling children, shows the first and appends them to the tool's lists in
 * loop order, so one index picks a skin and whatever belongs to it. Contact volumes hang beside
 * the skins and serve all of them, except the laser's, which has one per skin. Small helpers
 * create nodes, oriented sticks and tagged trigger spheres; shapes come from the mesh cache and
 * materials are found by name.
 */
#include "game/scene/ToolSkins.h"

#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameTypes.h"
#include "game/scene/SceneContext.h"
#include "game/scene/SceneParts.h"
#include "game/scene/ToolsBuilder.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/tools/TriggerRelay.h"
#include "game/ui/Palette.h"

namespace Velmora::ToolSkins {

using engine::GameObject;
namespace {
// Shapes come from the run's mesh cache, keyed by their parameters: a scene
// built again (every stage load) builds none of them twice.
engine::MeshCache& ToolSkinMeshes() { return engine::MeshCache::Current(); }
}  // namespace
using engine::Vector3;

namespace {

// ---- Materials -------------------------------------------------------------------

engine::MaterialPtr Mat(const std::string& name, engine::Color color, float smoothness = 0.5f, float metallic = 0) {
  // The name alone decides: a material already registered comes back as it is, and the colour,
  // smoothness and metallic passed here are ignored. Two looks therefore need two names.
  if (auto found = engine::Materials::Find(name)) return found;
  auto m = engine::Materials::Register(name, color);
  m->smoothness = smoothness;
  m->metallic = metallic;
  return m;
}

// ---- Parts -------------------------------------------------------------------------
// Tool parts sit on the IgnoreRaycast layer, out of the steering ray's way.

GameObject& Node(const std::string& name, engine::Transform& parent, Vector3 localPosition = Vector3(0),
                 Vector3 localEuler = Vector3(0), Vector3 localScale = Vector3(1)) {
  return SceneParts::Child(name, parent, {localPosition, localEuler, localScale, Layers::IgnoreRaycast});
}

GameObject& Mesh(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh, const std::string& material,
                 Vector3 localPosition = Vector3(0), Vector3 localEuler = Vector3(0), Vector3 localScale = Vector3(1)) {
  return SceneParts::MeshChild(name, parent, std::move(mesh), material,
                               {localPosition, localEuler, localScale, Layers::IgnoreRaycast});
}

// A cylinder from `from` along `dir` (tool frame), `length` long.
GameObject& Stick(const std::string& name, engine::Transform& parent, Vector3 from, Vector3 dir, float length,
                  float radius, const std::string& material, int sides = 12) {
  // Callers may pass a direction of any length except zero, which cannot be normalized. The mesh
  // is centred on its own origin, hence the shift by half the length to make it start at `from`.
  dir = glm::normalize(dir);
  GameObject& go =
      Mesh(name, parent, ToolSkinMeshes().Cylinder(radius, length, sides), material, from + dir * (length * 0.5f));
  // Cylinders stand on y: turn y onto dir.
  const Vector3 side = std::abs(dir.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  // The forward axis is `side` with its part along dir removed, so it is perpendicular to dir,
  // which serves as up. The helper axis must not be parallel to dir or nothing would remain: the
  // swab's (0, 0, 1) therefore uses x, while kHandleDir (0, -0.8, -0.6) uses z and leaves (0,
  // -0.48, 0.64).
  go.transform().set_localRotation(engine::math::LookRotation(side - dir * glm::dot(side, dir), dir));
  return go;
}

// An object carries one tag, so each contact a tool reports under a different tag needs an object
// of its own, even where two spheres share a centre.
GameObject& Contact(const std::string& name, engine::Transform& parent, std::string_view tag, Vector3 at,
                    float radius) {
  GameObject& go = Node(name, parent, at);
  go.set_tag(std::string(tag));
  auto& c = go.AddComponent<engine::SphereCollider>();
  c.radius = radius;
  c.isTrigger = true;
  return go;
}

// The handle comes in from below the view, towards the tip.
const Vector3 kHandleDir = glm::normalize(Vector3(0, -0.8f, -0.6f));

// The contact volumes of a tool that reacts to its own contacts (the laser's
// beam, the spray's stream) sit on child objects; their messages go on to
// the tool.
void ReportContactsTo(GameObject& volume, engine::Behaviour& tool) {
  volume.AddComponent<TriggerRelay>().target = &tool;
}

// An empty node without a light; the builders store it in the tool as the place for the lamp.
GameObject& Lamp(engine::Transform& parent, Vector3 at) { return Node("PointLightPosition", parent, at); }

}  // namespace

// Every builder calls this, so repeated calls must be cheap: Mat and the beam lambda both stop at
// a name that is already registered.
void RegisterMaterials() {
  Mat("ToolWhite", {0.97f, 0.97f, 0.98f, 1}, 0.6f);
  Mat("ToolSteel", Palette::Steel, 0.85f, 0.8f);
  Mat("ToolDark", {0.20f, 0.22f, 0.26f, 1}, 0.7f, 0.3f);
  // Mat returns the material whether it is new or found, so the emission is written again on each
  // call, with the same value.
  Mat("ToolGold", Palette::Gold, 0.9f, 1.0f)->emissionColor = {0.2f, 0.14f, 0.02f, 1};
  Mat("ToolMint", Palette::Mint, 0.5f);
  Mat("ToolSky", Palette::Sky, 0.5f);
  Mat("ToolCoral", Palette::Coral, 0.5f);
  Mat("ToolPink", {0.98f, 0.62f, 0.78f, 1}, 0.5f);
  Mat("ToolLilac", {0.72f, 0.60f, 0.92f, 1}, 0.5f);
  Mat("ToolOrange", {0.98f, 0.62f, 0.25f, 1}, 0.5f);
  Mat("ToolWood", {0.78f, 0.60f, 0.40f, 1}, 0.3f);
  Mat("ToolCotton", {1.0f, 1.0f, 1.0f, 1}, 0.05f);
  Mat("ToolCottonGold", {1.0f, 0.90f, 0.55f, 1}, 0.3f);
  Mat("ToolCottonPink", {1.0f, 0.80f, 0.88f, 1}, 0.05f);
  Mat("ToolCottonBlue", {0.80f, 0.90f, 1.0f, 1}, 0.05f);
  // Beams are transparent materials, which Mat does not make, so the lookup by name is repeated
  // here. The emission takes the beam's colour with full alpha, while the surface itself keeps
  // alpha 0.7.
  auto beam = [](const char* name, engine::Color c) {
    if (engine::Materials::Find(name)) return;
    auto m = engine::Material::CreateTransparent(name, c);
    m->emissionColor = {c.r, c.g, c.b, 1};
    engine::Materials::Register(name, m);
  };
  beam("BeamRed", {1.0f, 0.25f, 0.25f, 0.7f});
  beam("BeamCyan", {0.3f, 0.95f, 1.0f, 0.7f});
  beam("BeamGold", {1.0f, 0.85f, 0.3f, 0.7f});
  beam("BeamGreen", {0.4f, 1.0f, 0.45f, 0.7f});
}

// ---- Cotton swab -----------------------------------------------------------------------
// Its origin is two units in front of the steering surface; it looks along
// its z at the spot under the cursor and its tip lies further along z.

void BuildCottonSwabSkins(CottonSwab& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const float tip = ToolsLayout::SwabTipDistance;
  struct Look {
    const char* stick;
    const char* cotton;
    float stickRadius;
    float cottonRadius;
  };
  // One row per skin, in skin order; a larger SkinCount needs a further row here and in the other
  // tools' tables, or the loop reads empty names.
  const Look looks[SkinCount] = {{"ToolWhite", "ToolCotton", 0.035f, 0.11f},
                                 {"ToolGold", "ToolCottonGold", 0.035f, 0.11f},
                                 {"ToolWood", "ToolCotton", 0.05f, 0.14f},
                                 {"ToolPink", "ToolCottonBlue", 0.04f, 0.12f}};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    // The stick starts 1.2 behind the origin and stops one cotton radius before the tip's centre,
    // so its end is hidden in the cotton. For skin 0 the length is 3.6 + 1.2 - 0.11 = 4.69, which
    // ends it at z = 3.49.
    Stick("Stick", skin.transform(), {0, 0, -1.2f}, {0, 0, 1}, tip + 1.2f - looks[i].cottonRadius, looks[i].stickRadius,
          looks[i].stick);
    Mesh("Cotton", skin.transform(),
         ToolSkinMeshes().Capsule(looks[i].cottonRadius, looks[i].cottonRadius * 3.2f, 14, 6), looks[i].cotton,
         {0, 0, tip}, {90, 0, 0});
    if (i == 3)  // candy stripes
      for (int k = 0; k < 4; ++k)
        Mesh("Stripe", skin.transform(), ToolSkinMeshes().Torus(0.045f, 0.012f, 12, 6), "ToolWhite",
             {0, 0, tip - 0.6f - 0.35f * k}, {90, 0, 0});
    // The tool starts with skin 0 shown. Hidden skins are still listed, so a position in the list
    // equals the skin's number.
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  // The tip: flakes it touches become children of this object.
  GameObject& tipObject = Node("Tip", t, {0, 0, tip});
  // The tip belongs to the tool and not to a skin, so changing the skin leaves both the collider
  // and the flakes hanging on it alone. Direction 2 lays the capsule along z, the swab's length,
  // and its radius of 0.26 exceeds the thickest cotton's 0.14.
  tipObject.set_tag(std::string(Tags::CottonSwab));
  auto& capsule = tipObject.AddComponent<engine::CapsuleCollider>();
  capsule.isTrigger = true;
  capsule.direction = 2;
  capsule.radius = 0.26f;
  capsule.height = 0.9f;
  tool._Collider = &capsule;
  // Half the capsule's radius (0.13 against 0.26) at the same centre: the swab must come closer to
  // touch something under this tag than under the tip's own.
  Contact("WartGuard", t, Tags::IboCotton, {0, 0, tip}, 0.13f);
  tool._PointLightPositionObject = &Lamp(t, {0, 0.3f, tip - 1.0f});
}

// ---- Laser -------------------------------------------------------------------------------
// Hangs above the ear; its beam runs down from the pivot along -y.

namespace {
// Shared by the laser and the spray. It makes twelve dashes with one line renderer each, plus two
// end markers 0.25 and 1.25 below the pivot. Only width and colour are set here; the renderers and
// markers are handed to the tool through the reference parameters.
void BuildAimingLine(engine::Transform& t, std::vector<engine::Ref<engine::LineRenderer>>& lines,
                     engine::Ref<GameObject>& begin, engine::Ref<GameObject>& end, engine::Color color) {
  GameObject& line = Node("AimingLine", t);
  begin = &Node("LineBegin", line.transform(), {0, -0.25f, 0});
  end = &Node("LineEnd", line.transform(), {0, -1.25f, 0});
  for (int i = 0; i < 12; ++i) {
    GameObject& dash = Node("Dash" + std::to_string(i), line.transform());
    auto& r = dash.AddComponent<engine::LineRenderer>();
    r.startWidth = r.endWidth = 0.035f;
    r.startColor = r.endColor = color;
    lines.emplace_back(&r);
  }
}
}  // namespace

// Each pass of the loop must append exactly one entry to _LaserViews, _Colliders, _ParticleSystems
// and ToolSkins. A skipped or doubled entry would shift one list against the others and pair a
// skin with another skin's beam.
void BuildLaserSkins(LaserTherapyTool& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const float reach = ToolsLayout::BeamLength;
  struct Look {
    const char* body;
    const char* trim;
    const char* beam;
    engine::Color sparks;
  };
  const Look looks[SkinCount] = {{"ToolWhite", "ToolCoral", "BeamRed", {1, 0.5f, 0.3f, 1}},
                                 {"ToolSky", "ToolWhite", "BeamCyan", {0.5f, 0.95f, 1, 1}},
                                 {"ToolGold", "ToolDark", "BeamGold", {1, 0.9f, 0.4f, 1}},
                                 {"ToolDark", "ToolMint", "BeamGreen", {0.5f, 1, 0.5f, 1}}};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    // The body reaches up and back out of the view; the nozzle points down.
    Stick("Body", skin.transform(), {0, 0.15f, -0.1f}, {0, 0.75f, -0.66f}, 2.6f, 0.16f, looks[i].body, 16);
    Mesh("Nozzle", skin.transform(), ToolSkinMeshes().Cone(0.12f, 0.3f, 14), looks[i].trim, {0, 0.05f, 0}, {180, 0, 0});
    Mesh("Ring", skin.transform(), ToolSkinMeshes().Torus(0.16f, 0.03f, 16, 6), looks[i].trim, {0, 0.45f, -0.4f},
         {48, 0, 0});
    // The beam: its view is stretched along its own z.
    GameObject& view = Node("LaserView", skin.transform(), {0, 0, 0}, {90, 0, 0});
    // The parent view is turned 90 degrees about x, so its z points down along -y. With the
    // cylinder's centre at half the reach (1.45 of 2.9) its near end lies on the view's origin, so
    // scaling the view's z changes the length and keeps the beam attached to the nozzle.
    Mesh("Beam", view.transform(), ToolSkinMeshes().Cylinder(0.05f, reach, 8), looks[i].beam, {0, 0, reach * 0.5f},
         {90, 0, 0});
    tool._LaserViews.emplace_back(&view);
    // The contact volume hangs under the skin and not under the view, so stretching the view does
    // not resize it. Direction 1 is y; the centre at -1.45 with height 2.9 covers y from 0 down to
    // -2.9, the same span as the unstretched beam.
    GameObject& beam = Node("Beam", skin.transform());
    beam.set_tag(std::string(Tags::LaserPick));
    auto& c = beam.AddComponent<engine::CapsuleCollider>();
    c.isTrigger = true;
    c.direction = 1;
    c.radius = 0.13f;
    c.height = reach;
    c.center = {0, -reach * 0.5f, 0};
    tool._Colliders.emplace_back(&c);
    ReportContactsTo(beam, tool);
    GameObject& sparks = Node("Sparks", skin.transform(), {0, -reach * 0.5f, 0});
    auto& fx = sparks.AddComponent<engine::ParticleEffect>(engine::ParticleKind::Sparks);
    // Sparks loop once started, but neither play by themselves nor start active: the object is
    // switched off below, and the tool receives the effect to control it.
    fx.playOnAwake = false;
    fx.looping = true;
    fx.startColors = {looks[i].sparks};
    sparks.SetActive(false);
    tool._ParticleSystems.emplace_back(&fx);
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  BuildAimingLine(t, tool._LineRenderers, tool._LineBegin, tool._LineEnd, {1, 0.4f, 0.4f, 0.9f});
  tool._PointLightPositionObject = &Lamp(t, {0, -1.2f, -0.8f});
}

// ---- Ear-hair cutter ---------------------------------------------------------------------

void BuildCutterSkins(EarHairCutter& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const char* bodies[SkinCount] = {"ToolSteel", "ToolPink", "ToolDark", "ToolGold"};
  const char* heads[SkinCount] = {"ToolWhite", "ToolWhite", "ToolCoral", "ToolDark"};
  const int teeth[SkinCount] = {6, 8, 4, 10};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    Stick("Body", skin.transform(), {0, -0.15f, 0}, kHandleDir, 3.0f, 0.15f, bodies[i], 16);
    Mesh("Head", skin.transform(), ToolSkinMeshes().Cylinder(0.16f, 0.12f, 18), heads[i], {0, -0.05f, -0.02f},
         {90, 0, 0});
    // The blade turns about its mount's y, which looks down the canal.
    GameObject& mount = Node("BladeMount", skin.transform(), {0, 0, 0.06f}, {90, 0, 0});
    GameObject& blade = Node("Blade", mount.transform());
    for (int k = 0; k < teeth[i]; ++k) {
      // Spreads the teeth evenly over the circle: six teeth stand at 0, 60, 120 and so on to 300
      // degrees, four teeth at 90 degree steps.
      const float a = 360.0f * static_cast<float>(k) / static_cast<float>(teeth[i]);
      GameObject& arm = Node("Tooth", blade.transform(), Vector3(0), {0, a, 0});
      // The edge is 0.15 long and centred 0.09 out, so it reaches from 0.015 to 0.165 and just
      // clears the head's radius of 0.16.
      Mesh("Edge", arm.transform(), ToolSkinMeshes().Box({0.04f, 0.02f, 0.15f}), bodies[i], {0, 0, 0.09f});
    }
    tool._Cutters.emplace_back(&blade);
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  // Both spheres sit slightly down the canal from the origin and serve all skins. The wart's is
  // the smaller one (0.1 against 0.24), so hair is reached from further away than a wart.
  Contact("Tip", t, Tags::CutterPick, {0, 0, 0.05f}, 0.24f);
  Contact("WartEdge", t, Tags::IboCutter, {0, 0, 0.05f}, 0.1f);
  tool._PointLightPositionObject = &Lamp(t, {0, -0.4f, -0.8f});
}

// ---- Drill -------------------------------------------------------------------------------

void BuildDrillSkins(DrillTool& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const char* bodies[SkinCount] = {"ToolWhite", "ToolOrange", "ToolLilac", "ToolGold"};
  const char* bits[SkinCount] = {"ToolSteel", "ToolSteel", "ToolWhite", "ToolDark"};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    Stick("Body", skin.transform(), {0, -0.3f, 0}, kHandleDir, 3.0f, 0.18f, bodies[i], 16);
    Mesh("Collar", skin.transform(), ToolSkinMeshes().Cylinder(0.12f, 0.12f, 14), "ToolDark", {0, -0.28f, 0});
    // Each skin's bit spins about its own length: skins 0 and 1 about the
    // bit's x, skin 2 about its z, skin 3 about its y.
    Vector3 mountEuler{0, 0, 90};
    // Two turns with the spinning node between them: the mount orients the bit's axes, Shape turns
    // the y-standing meshes onto the chosen spin axis. Both values must change together with the
    // axis the tool spins for that skin, or the bit would tumble instead of turning about its
    // length.
    Vector3 bitAxisEuler{0, 0, 90};  // turns a y-standing mesh onto the bit's x
    if (i == 2) mountEuler = {180, 0, 0}, bitAxisEuler = {90, 0, 0};
    if (i == 3) mountEuler = {0, 0, 0}, bitAxisEuler = {0, 0, 0};
    GameObject& mount = Node("BitMount", skin.transform(), {0, -0.2f, 0}, mountEuler);
    GameObject& bit = Node("Bit", mount.transform());
    GameObject& shape = Node("Shape", bit.transform(), Vector3(0), bitAxisEuler);
    Mesh("Shaft", shape.transform(), ToolSkinMeshes().Cylinder(0.05f, 0.3f, 8), bits[i], {0, 0.1f, 0});
    Mesh("Burr", shape.transform(), ToolSkinMeshes().Sphere(0.09f, 10, 6), bits[i], {0, 0.24f, 0});
    // A bar 0.2 long across a burr of radius 0.09 sticks out 0.01 on each side. Without it a
    // round, single-coloured burr would hardly show that it spins.
    Mesh("Flute", shape.transform(), ToolSkinMeshes().Box({0.2f, 0.03f, 0.03f}), "ToolDark", {0, 0.24f, 0});
    tool._Cutters.emplace_back(&bit);
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  // Two concentric spheres because the bit acts under two tags; the Pick sphere has half the Tip's
  // radius.
  Contact("Tip", t, Tags::DrillTool, {0, 0, 0.05f}, 0.2f);
  // The bit also knocks dry wax loose (and hurts a wart it touches).
  Contact("Pick", t, Tags::Earpick, {0, 0, 0.05f}, 0.1f);
  tool._PointLightPositionObject = &Lamp(t, {0, -0.4f, -0.8f});
}

// ---- Bug tweezers ------------------------------------------------------------------------
// The shown skin is what reaches for a bug; its jaws meet at the origin.

void BuildTweezersSkins(BugTweezers& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const char* looks[SkinCount] = {"ToolSteel", "ToolPink", "ToolSky", "ToolGold"};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    Stick("Grip", skin.transform(), {0, -1.05f, -0.8f}, kHandleDir, 1.6f, 0.07f, looks[i]);
    // Skin 0's jaws turn about their x and sit 0.0036 apart in the model's
    // small units: a scaled frame whose z runs across the view.
    GameObject& frame = i == 0 ? Node("Jaws", skin.transform(), {0, -1.2f, -0.1f}, {0, 90, 0}, Vector3(32))
                               : Node("Jaws", skin.transform(), {0, -1.2f, -0.1f}, {-90, 0, 0});
    for (int side = -1; side <= 1; side += 2) {
      const bool left = side < 0;
      // Skin 0 takes its starting pose from the open pose constants of BugTweezers, so a change
      // there also moves the built jaws. The others start 0.05 to either side; skin 1 is also
      // turned 5 degrees each way, while skins 2 and 3 stay parallel.
      GameObject& jaw = i == 0 ? Node(left ? "TweezersL" : "TweezersR", frame.transform(),
                                      left ? BugTweezers::OpenLocalPositionL : BugTweezers::OpenLocalPositionR,
                                      left ? BugTweezers::OpenLocalRotationL : BugTweezers::OpenLocalRotationR)
                               : Node(left ? "TweezersL" : "TweezersR", frame.transform(), {side * 0.05f, 0, 0},
                                      i == 1 ? Vector3(0, side * 5.0f, 0) : Vector3(0));
      if (i == 0) {
        Mesh("Arm", jaw.transform(), ToolSkinMeshes().Box({0.0015f, 0.036f, 0.0012f}), looks[i],
             {0, -0.018f, side * 0.0009f});
      } else {
        // An arm of about 1.15 up to the tips, bent in at the end.
        Mesh("Arm", jaw.transform(), ToolSkinMeshes().Box({0.05f, 0.05f, 1.1f}), looks[i], {0, 0, 0.55f});
        Mesh("Tip", jaw.transform(), ToolSkinMeshes().Box({0.05f, 0.05f, 0.14f}), looks[i], {-side * 0.03f, 0, 1.12f},
             {0, side * 25.0f, 0});
      }
      (left ? tool._TweezersLs : tool._TweezersRs).emplace_back(&jaw);
    }
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  // The catch point and both contact spheres lie at the tool's origin, where the jaws meet, and
  // stay valid whichever skin is shown.
  tool.CatchPointObject = &Node("CatchPoint", t);
  Contact("Tip", t, Tags::Tweezers, Vector3(0), 0.22f);
  Contact("WartGuard", t, Tags::IboTweezers, Vector3(0), 0.11f);
  tool._PointLightPositionObject = &Lamp(t, {0, -0.4f, -0.8f});
}

// ---- Disinfectant spray --------------------------------------------------------------------
// Hangs above the ear like the laser; it sprays down along -y.

void BuildDisinfectSkins(Disinfect& tool) {
  RegisterMaterials();
  engine::Transform& t = tool.transform();
  const float reach = ToolsLayout::SprayLength;
  const char* cans[SkinCount] = {"ToolWhite", "ToolSky", "ToolPink", "ToolGold"};
  const char* caps[SkinCount] = {"ToolMint", "ToolWhite", "ToolLilac", "ToolDark"};
  for (int i = 0; i < SkinCount; ++i) {
    GameObject& skin = Node("Skin" + std::to_string(i), t);
    Stick("Can", skin.transform(), {0, 0.35f, -0.3f}, {0, 0.75f, -0.66f}, 2.2f, i == 2 ? 0.26f : 0.22f, cans[i], 18);
    // The tilt brings the cap's y onto the can's direction: cos 41 is about 0.75 and sin 41 about
    // 0.66, the can's y and z parts. Changing the can's direction means changing this angle too.
    Mesh("Cap", skin.transform(), ToolSkinMeshes().Cylinder(0.14f, 0.2f, 14), caps[i], {0, 0.2f, -0.15f}, {-41, 0, 0});
    Mesh("Nozzle", skin.transform(), ToolSkinMeshes().Cone(0.07f, 0.22f, 10), caps[i], {0, 0.03f, 0}, {180, 0, 0});
    if (i == 3)
      Mesh("Band", skin.transform(), ToolSkinMeshes().Torus(0.23f, 0.03f, 16, 6), "ToolDark", {0, 1.1f, -1.0f},
           {48, 0, 0});
    skin.SetActive(i == 0);
    tool.ToolSkins.emplace_back(&skin);
  }
  // Unlike the laser's sparks and beams, mist and stream exist once for all skins, so they are
  // made outside the loop. The 90 degree turn points the mist's z down along -y.
  GameObject& mist = Node("Mist", t, {0, -0.1f, 0}, {90, 0, 0});
  auto& fx = mist.AddComponent<engine::ParticleEffect>(engine::ParticleKind::Spray);
  fx.playOnAwake = false;
  fx.looping = true;
  tool.DisinfectParticle = &fx;
  GameObject& stream = Node("Stream", t);
  stream.set_tag(std::string(Tags::Disinfect));
  auto& c = stream.AddComponent<engine::CapsuleCollider>();
  c.isTrigger = true;
  c.direction = 1;
  c.radius = 0.15f;
  c.height = reach;
  // Centred at half the reach, so the stream starts at the pivot and covers y from 0 to -2.9.
  c.center = {0, -reach * 0.5f, 0};
  tool._Collider = &c;
  // The collider is on a child object, so without the relay the tool would not get its contacts.
  ReportContactsTo(stream, tool);
  BuildAimingLine(t, tool._LineRenderers, tool._LineBegin, tool._LineEnd, {0.4f, 0.9f, 0.7f, 0.9f});
  tool._PointLightPositionObject = &Lamp(t, {0, -1.2f, -0.8f});
}

}  // namespace Velmora::ToolSkins
