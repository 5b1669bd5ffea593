/*
 * Builds small display models from cached primitive meshes and named materials, each under a new
 * root object that is returned to the caller. The pieces refer to their materials by name, and
 * RegisterMaterials sets those names up. FitForShow works on a finished model of any kind: it
 * measures the meshes, recentres the children and scales the root to a wanted size.
 */
#include "game/scene/RevealModels.h"

#include <algorithm>
#include <string>

#include "engine/math/Ray.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/scene/ClinicBuilderParts.h"
#include "game/ui/Palette.h"

namespace Velmora::RevealModels {

namespace {

namespace {
// Shapes come from the run's mesh cache, keyed by their parameters: a scene
// built again (every stage load) builds none of them twice.
engine::MeshCache& RevealModelMeshes() { return engine::MeshCache::Current(); }
}  // namespace
using ClinicBuilderParts::Solid;
using engine::Vector3;

// Registers a material under `name` unless that name is taken. The first registration wins, so a
// later call with other values changes nothing.
void Mat(const char* name, engine::Color color, float smoothness = 0.3f, float metallic = 0.0f,
         engine::Color emission = engine::Color::Black()) {
  if (engine::Materials::Find(name)) return;
  auto m = engine::Material::Create(name, color);
  m->smoothness = smoothness;
  m->metallic = metallic;
  m->emissionColor = emission;
  engine::Materials::Register(name, m);
}

engine::GameObject& Root(const char* name, engine::Transform& parent) {
  return engine::GameObject::Create(name, &parent);
}

}  // namespace

// Measures the model in its root's own space, so the root's position and rotation do not affect
// the result. Running it again on a fitted model starts from unit scale and gives the same fit.
void FitForShow(engine::GameObject& model, float size) {
  engine::Transform& root = model.transform();
  const engine::Vector3 keepScale = root.localScale();
  // Unit scale during measuring keeps an earlier fit, or a scale of zero, out of the inverse
  // transform below.
  root.set_localScale(Vector3(1));
  bool any = false;
  engine::Bounds box;
  for (auto* r : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const engine::Bounds b = r->mesh->bounds();
    // The three low bits of i pick min or max per axis: i = 5 gives max x, min y, max z. All eight
    // corners are needed because a rotated child turns its box, and the two extreme corners alone
    // would no longer bound it.
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      const Vector3 p = root.InverseTransformPoint(r->transform().TransformPoint(corner));
      // The first point sets both ends of the box, so the default bounds do not add a stray point
      // to it.
      if (!any) box.min = box.max = p;
      box.Encapsulate(p);
      any = true;
    }
  }
  // Without a mesh there is nothing to fit, so the scale changed above is put back.
  if (!any) {
    root.set_localScale(keepScale);
    return;
  }
  const Vector3 c = box.center();
  // The centre is in root space, which is the space of the children's local positions, so a plain
  // subtraction works. The root itself stays put and remains the pivot. Only children move, so the
  // meshes must sit on them and not on the root.
  for (engine::Transform* child : root.children()) child->set_localPosition(child->localPosition() - c);
  const Vector3 extent = box.size();
  const float longest = std::max(extent.x, std::max(extent.y, extent.z));
  // A longest side of 4 with `size` 2 gives a scale of 0.5. Below 1e-4 the division would blow up,
  // so such a model keeps scale 1.
  root.set_localScale(Vector3(longest > 1e-4f ? size / longest : 1.0f));
}

// The builders below repeat these names as plain strings, so a renamed material must be renamed
// there too.
void RegisterMaterials() {
  Mat("RevealGold", Palette::Gold, 0.8f, 0.8f, {0.25f, 0.18f, 0.02f, 1});
  Mat("RevealShine", {1.0f, 0.88f, 0.45f, 1}, 0.0f, 0.0f, {0.55f, 0.45f, 0.15f, 1});
  Mat("RevealBackdropTool", {0.25f, 0.55f, 0.58f, 1}, 0.0f, 0.0f, {0.10f, 0.22f, 0.24f, 1});
  Mat("RevealBackdropSkin", {0.62f, 0.40f, 0.48f, 1}, 0.0f, 0.0f, {0.24f, 0.14f, 0.18f, 1});
  Mat("RevealWood", {0.78f, 0.58f, 0.38f, 1}, 0.4f);
  Mat("RevealWhite", Palette::White, 0.5f);
  Mat("RevealSteel", Palette::Steel, 0.7f, 0.6f);
  Mat("RevealMint", Palette::Mint, 0.4f);
  Mat("RevealSky", Palette::Sky, 0.4f);
  Mat("RevealCoral", Palette::Coral, 0.4f);
  Mat("RevealInk", Palette::Ink, 0.3f);
  Mat("RevealScreen", {0.20f, 0.35f, 0.55f, 1}, 0.9f, 0.0f, {0.10f, 0.25f, 0.45f, 1});
}

// Coins are 0.12 thick and stacked 0.14 apart (-0.6, -0.46, -0.32), which leaves a thin gap that
// keeps them distinct.
engine::GameObject& CoinBundle(engine::Transform& parent) {
  engine::GameObject& root = Root("CoinTool", parent);
  auto coin = RevealModelMeshes().Cylinder(0.45f, 0.12f, 32);
  const Vector3 spots[] = {{0, -0.6f, 0},          {0, -0.46f, 0},      {0.05f, -0.32f, 0},  {-0.6f, -0.6f, 0.2f},
                           {-0.58f, -0.46f, 0.2f}, {0.6f, -0.6f, 0.1f}, {0.15f, 0.1f, -0.3f}};
  // The count follows the array, and the last entry is the tilted coin, so a new flat coin belongs
  // before it.
  constexpr int kCount = sizeof spots / sizeof spots[0];
  for (int i = 0; i < kCount; ++i) {
    const bool top = i == kCount - 1;  // the last coin leans on the pile
    Solid("Coin" + std::to_string(i), root.transform(), coin, "RevealGold", spots[i], {top ? 70.0f : 0.0f, 0, 0});
  }
  return root;
}

// Each model is laid out around its root's origin with its front towards -z, so details that must
// show are placed at smaller z than the surface behind them.
engine::GameObject& RoomItem(ClinicRoomSkin skin, engine::Transform& parent) {
  // The temporary string lives until the end of this statement, so the pointer from c_str() stays
  // valid during the call.
  engine::GameObject& root = Root(std::string(ToString(skin)).c_str(), parent);
  engine::Transform& t = root.transform();
  switch (skin) {
    case ClinicRoomSkin::Chair:
      Solid("Seat", t, RevealModelMeshes().Box({1.0f, 0.2f, 1.0f}), "RevealSky", {0, -0.2f, 0});
      Solid("Back", t, RevealModelMeshes().Box({1.0f, 1.0f, 0.2f}), "RevealSky", {0, 0.4f, 0.45f});
      Solid("Stem", t, RevealModelMeshes().Cylinder(0.08f, 0.6f), "RevealSteel", {0, -0.6f, 0});
      Solid("Foot", t, RevealModelMeshes().Cylinder(0.45f, 0.08f), "RevealSteel", {0, -0.9f, 0});
      break;
    case ClinicRoomSkin::Clock:
      // The cylinder stands along y; 90 degrees about x turns its flat side to the viewer. Its
      // front is then at z -0.075, and the hands, which span -0.12 to -0.08, lie just before it.
      Solid("Face", t, RevealModelMeshes().Cylinder(0.8f, 0.15f, 40), "RevealWhite", {0, 0, 0}, {90, 0, 0});
      Solid("Rim", t, RevealModelMeshes().Torus(0.8f, 0.08f), "RevealCoral", {0, 0, 0}, {90, 0, 0});
      Solid("HourHand", t, RevealModelMeshes().Box({0.08f, 0.4f, 0.04f}), "RevealInk", {0, 0.18f, -0.1f});
      Solid("MinuteHand", t, RevealModelMeshes().Box({0.06f, 0.6f, 0.04f}), "RevealInk", {0.2f, 0.05f, -0.1f},
            {0, 0, -70});
      break;
    case ClinicRoomSkin::Curtain:
      // Folds run from x -0.56 to 0.56. At a radius of 0.16 and a spacing of 0.28 neighbours
      // overlap by 0.04, so the curtain has no gaps.
      for (int k = 0; k < 5; ++k)
        Solid("Fold" + std::to_string(k), t, RevealModelMeshes().Cylinder(0.16f, 1.8f), "RevealMint",
              {-0.56f + 0.28f * static_cast<float>(k), 0, 0});
      Solid("Rail", t, RevealModelMeshes().Box({1.6f, 0.06f, 0.06f}), "RevealSteel", {0, 0.95f, 0});
      break;
    case ClinicRoomSkin::Desk:
      Solid("Top", t, RevealModelMeshes().Box({1.6f, 0.12f, 0.8f}), "RevealWood", {0, 0.1f, 0});
      // k % 2 picks the side in x and k / 2 the side in z, so k = 0 to 3 reaches the four corners
      // once each.
      for (int k = 0; k < 4; ++k)
        Solid("Leg" + std::to_string(k), t, RevealModelMeshes().Box({0.1f, 0.8f, 0.1f}), "RevealWood",
              {(k % 2 ? 0.7f : -0.7f), -0.35f, (k / 2 ? 0.3f : -0.3f)});
      break;
    case ClinicRoomSkin::Locker:
      Solid("Body", t, RevealModelMeshes().Box({0.9f, 1.8f, 0.6f}), "RevealSky", {0, 0, 0});
      // The body's front is at z -0.3; this strip spans -0.32 to -0.30 and so shows as a line on
      // it.
      Solid("Door", t, RevealModelMeshes().Box({0.02f, 1.7f, 0.02f}), "RevealInk", {0, 0, -0.31f});
      Solid("Handle", t, RevealModelMeshes().Box({0.04f, 0.2f, 0.04f}), "RevealSteel", {0.1f, 0.1f, -0.33f});
      break;
    case ClinicRoomSkin::MedicalTrolley:
      Solid("Tray", t, RevealModelMeshes().Box({1.2f, 0.08f, 0.7f}), "RevealSteel", {0, 0.4f, 0});
      Solid("Shelf", t, RevealModelMeshes().Box({1.2f, 0.08f, 0.7f}), "RevealSteel", {0, -0.3f, 0});
      for (int k = 0; k < 4; ++k)
        Solid("Post" + std::to_string(k), t, RevealModelMeshes().Cylinder(0.04f, 1.1f), "RevealSteel",
              {(k % 2 ? 0.55f : -0.55f), 0.05f, (k / 2 ? 0.3f : -0.3f)});
      Solid("Bottle", t, RevealModelMeshes().Capsule(0.1f, 0.4f), "RevealCoral", {0.3f, 0.62f, 0});
      break;
    case ClinicRoomSkin::MovablePC:
      Solid("Screen", t, RevealModelMeshes().Box({1.1f, 0.7f, 0.08f}), "RevealScreen", {0, 0.5f, 0});
      Solid("Pole", t, RevealModelMeshes().Cylinder(0.05f, 1.2f), "RevealSteel", {0, -0.3f, 0.06f});
      Solid("Base", t, RevealModelMeshes().Box({0.8f, 0.08f, 0.6f}), "RevealInk", {0, -0.9f, 0.06f});
      break;
    case ClinicRoomSkin::PC:
      Solid("Monitor", t, RevealModelMeshes().Box({1.3f, 0.8f, 0.08f}), "RevealScreen", {0, 0.3f, 0});
      Solid("Stand", t, RevealModelMeshes().Box({0.12f, 0.4f, 0.1f}), "RevealInk", {0, -0.25f, 0.05f});
      Solid("Keyboard", t, RevealModelMeshes().Box({1.0f, 0.05f, 0.35f}), "RevealWhite", {0, -0.45f, -0.4f});
      break;
    case ClinicRoomSkin::Trash:
      Solid("Can", t, RevealModelMeshes().Cylinder(0.45f, 0.9f, 28), "RevealMint", {0, -0.2f, 0});
      Solid("Lid", t, RevealModelMeshes().Cylinder(0.5f, 0.08f, 28), "RevealSteel", {0, 0.28f, 0});
      break;
    // None still returns its root, so callers get a valid object without children.
    case ClinicRoomSkin::None: break;
  }
  return root;
}

engine::GameObject& Shine(engine::Transform& parent) {
  engine::GameObject& root = Root("ShineBG", parent);
  // Eight thin sheets through the centre: sixteen rays.
  auto ray = RevealModelMeshes().Quad(0.32f, 4.4f);
  // Each sheet crosses the centre and forms two opposite rays. Steps of 22.5 degrees end at 157.5;
  // a ninth sheet at 180 would cover the first.
  for (int k = 0; k < 8; ++k)
    Solid("Ray" + std::to_string(k), root.transform(), ray, "RevealShine", {0, 0, 0},
          {0, 0, 22.5f * static_cast<float>(k)});
  return root;
}

// `material` is the name of a registered material, such as "RevealBackdropTool" or
// "RevealBackdropSkin".
engine::GameObject& Backdrop(const char* name, const char* material, engine::Transform& parent) {
  engine::GameObject& root = Root(name, parent);
  Solid("Sheet", root.transform(), RevealModelMeshes().Quad(30, 30), material, {0, 0, 0});
  return root;
}

}  // namespace Velmora::RevealModels
