/*
 * Builds the room's furniture and decorations from primitive solids, and puts them together as
 * clinic items, as the separate room view, and as the stage for showing skins. Each piece is a
 * function that fills a given root, so one function can serve both the clinic and the room view.
 * Tables of decorations pair such functions with a name and a pose; list order is the order of
 * appearance. Items and decorations are made inactive, and so are the finished room view and skin
 * stage, which leaves showing them to other code.
 */
#include "game/scene/RoomBuilderParts.h"

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorDecor.h"
#include "game/progression/ClinicRoomSkinFloorFurniture.h"
#include "game/progression/ClinicRoomSkinFloorStation.h"
#include "game/progression/ClinicRoomSkinObject.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/scene/SceneParts.h"
#include "game/ui/Palette.h"

namespace Velmora::RoomBuilderParts {

using engine::GameObject;
namespace {
// Shapes come from the run's mesh cache, keyed by their parameters: a scene
// built again (every stage load) builds none of them twice.
engine::MeshCache& RoomPartMeshes() { return engine::MeshCache::Current(); }
}  // namespace
using engine::Transform;
using engine::Vector3;

namespace {

// Does nothing if the name is taken, so the repeated RegisterMaterials calls in this file keep the
// materials already in use.
void Mat(const std::string& name, engine::Color color, float smoothness = 0.3f, engine::Color emission = {0, 0, 0, 1}) {
  if (engine::Materials::Find(name)) return;
  auto m = engine::Material::Create(name, color);
  m->smoothness = smoothness;
  m->emissionColor = emission;
  engine::Materials::Register(name, m);
}

// The pose is local to `parent`, so a piece can be written around its own origin and placed by
// moving its root.
GameObject& Solid(const std::string& name, Transform& parent, engine::MeshPtr mesh, const std::string& material,
                  Vector3 position, Vector3 euler = Vector3(0), Vector3 scale = Vector3(1)) {
  return SceneParts::MeshChild(name, parent, std::move(mesh), material, {position, euler, scale});
}

// An empty object for holding others. It takes no scale, so the sizes written in the piece
// functions stay as they are.
GameObject& Group(const std::string& name, Transform& parent, Vector3 position, Vector3 euler = Vector3(0)) {
  return SceneParts::Child(name, parent, {position, euler});
}

// ---- Pieces shared by the clinic room and the room view (root at floor level) ----

void Desk(Transform& t) {
  // The top spans y 1.525 to 1.675. The legs end at 1.555, slightly inside it, so no gap shows,
  // and the book's underside at 1.68 rests just above it.
  Solid("Top", t, RoomPartMeshes().Box({3.2f, 0.15f, 1.5f}), "RoomWoodLight", {0, 1.6f, 0});
  for (float x : {-1.45f, 1.45f})
    for (float z : {-0.6f, 0.6f})
      Solid("Leg", t, RoomPartMeshes().Box({0.12f, 1.55f, 0.12f}), "RoomWoodDark", {x, 0.78f, z});
  Solid("Drawer", t, RoomPartMeshes().Box({1.0f, 0.6f, 1.3f}), "RoomWoodDark", {1.0f, 1.2f, 0});
  Solid("Book", t, RoomPartMeshes().Box({0.6f, 0.12f, 0.45f}), "RoomCoral", {-0.9f, 1.74f, 0.1f});
}

// The backrest is at positive z, so the chair faces -z until its root is turned.
void OfficeChair(Transform& t) {
  Solid("Post", t, RoomPartMeshes().Cylinder(0.08f, 1.0f), "Steel", {0, 0.55f, 0});
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.55f, 0.08f), "RoomInk", {0, 0.06f, 0});
  Solid("Seat", t, RoomPartMeshes().Box({1.1f, 0.2f, 1.1f}), "RoomTeal", {0, 1.1f, 0});
  Solid("Back", t, RoomPartMeshes().Box({1.1f, 1.1f, 0.18f}), "RoomTeal", {0, 1.75f, 0.5f});
}

// The root is the centre of the dial, not a point on the floor, so it is placed at hanging height.
void WallClock(Transform& t) {
  Solid("Face", t, RoomPartMeshes().Cylinder(0.8f, 0.12f), "Cloth", {0, 0, 0}, {90, 0, 0});
  Solid("Rim", t, RoomPartMeshes().Torus(0.8f, 0.08f), "RoomCoral", {0, 0, 0}, {90, 0, 0});
  // The face's front is at z -0.06. The hour hand is centred at -0.08 and the minute hand at
  // -0.09, so their front surfaces do not coincide where they cross.
  Solid("HandHour", t, RoomPartMeshes().Box({0.08f, 0.45f, 0.04f}), "RoomInk", {0, 0.2f, -0.08f});
  Solid("HandMinute", t, RoomPartMeshes().Box({0.6f, 0.06f, 0.04f}), "RoomInk", {0.28f, 0, -0.09f});
}

void Curtains(Transform& t) {
  // The cylinder stands along y; 90 degrees about z lays it along x as a rod.
  Solid("Rod", t, RoomPartMeshes().Cylinder(0.05f, 5.6f), "Steel", {0, 1.7f, 0}, {0, 0, 90});
  // Around x = -2.15 the folds stand at -2.47, -2.15 and -1.83. With radius 0.2 they overlap by
  // 0.08, and each is 0.05 further towards -z, which gives the cloth its pleats.
  for (float x : {-2.15f, 2.15f})
    for (int fold = 0; fold < 3; ++fold)
      Solid("Fold", t, RoomPartMeshes().Capsule(0.2f, 3.4f), "RoomCurtain", {x + (fold - 1) * 0.32f, 0, -0.05f * fold});
}

// The body's front is at z -0.6, so the door line and vents at -0.61, each 0.02 thick, sit
// directly on it.
void Locker(Transform& t) {
  Solid("Body", t, RoomPartMeshes().Box({1.6f, 4.4f, 1.2f}), "RoomSky", {0, 2.2f, 0});
  Solid("DoorLine", t, RoomPartMeshes().Box({0.04f, 4.2f, 0.02f}), "RoomInk", {0, 2.2f, -0.61f});
  for (float x : {-0.2f, 0.2f})
    Solid("Handle", t, RoomPartMeshes().Box({0.06f, 0.4f, 0.06f}), "Steel", {x, 2.3f, -0.64f});
  for (float y : {3.8f, 3.6f, 3.4f})
    Solid("Vent", t, RoomPartMeshes().Box({0.6f, 0.05f, 0.02f}), "RoomInk", {-0.4f, y, -0.61f});
}

void MedicalTrolley(Transform& t) {
  for (float y : {0.5f, 1.3f, 2.1f}) Solid("Shelf", t, RoomPartMeshes().Box({1.6f, 0.08f, 1.0f}), "Steel", {0, y, 0});
  // The two loops visit the four corners. Each wheel has radius 0.1 and centre y 0.1, so it
  // touches the floor, and the post starts at the wheel's centre height.
  for (float x : {-0.75f, 0.75f})
    for (float z : {-0.45f, 0.45f}) {
      Solid("Post", t, RoomPartMeshes().Cylinder(0.04f, 2.1f), "Steel", {x, 1.15f, z});
      Solid("Wheel", t, RoomPartMeshes().Sphere(0.1f, 10, 8), "RoomInk", {x, 0.1f, z});
    }
  // The top shelf ends at y 2.14; bottle and box both start at 2.15, so a change of shelf height
  // must move them too.
  Solid("Bottle", t, RoomPartMeshes().Cylinder(0.14f, 0.5f), "RoomMint", {-0.4f, 2.4f, 0});
  Solid("Box", t, RoomPartMeshes().Box({0.5f, 0.3f, 0.4f}), "RoomCoral", {0.35f, 2.3f, 0.1f});
}

void MovablePC(Transform& t) {
  Solid("Base", t, RoomPartMeshes().Box({1.2f, 0.12f, 1.0f}), "RoomInk", {0, 0.15f, 0});
  Solid("Pole", t, RoomPartMeshes().Cylinder(0.07f, 2.6f), "Steel", {0, 1.45f, 0});
  Solid("Screen", t, RoomPartMeshes().Box({1.4f, 0.9f, 0.1f}), "RoomInk", {0, 2.9f, 0});
  // The screen's front is at z -0.05 and the display spans -0.07 to -0.05, so it covers the casing
  // without sinking into it.
  Solid("Display", t, RoomPartMeshes().Box({1.25f, 0.75f, 0.02f}), "RoomScreen", {0, 2.9f, -0.06f});
  Solid("Keys", t, RoomPartMeshes().Box({1.0f, 0.05f, 0.4f}), "Cloth", {0, 2.1f, -0.3f}, {-15, 0, 0});
}

// The root is at the foot of the stand, so the caller places it at the height of the surface it
// stands on.
void DeskPC(Transform& t) {
  Solid("Stand", t, RoomPartMeshes().Box({0.3f, 0.5f, 0.2f}), "RoomInk", {0, 0.25f, 0.1f});
  Solid("Screen", t, RoomPartMeshes().Box({1.5f, 0.95f, 0.1f}), "RoomInk", {0, 0.95f, 0});
  Solid("Display", t, RoomPartMeshes().Box({1.35f, 0.8f, 0.02f}), "RoomScreen", {0, 0.95f, -0.06f});
}

void TrashCan(Transform& t) {
  Solid("Bin", t, RoomPartMeshes().Cylinder(0.45f, 1.0f), "RoomMint", {0, 0.5f, 0});
  Solid("Rim", t, RoomPartMeshes().Torus(0.45f, 0.05f), "RoomMintDark", {0, 1.0f, 0});
  // The centre is level with the rim at y 1.0, so half of the ball shows above the bin.
  Solid("Paper", t, RoomPartMeshes().Sphere(0.15f, 10, 8), "Cloth", {0.1f, 1.0f, 0.05f});
}

// ---- Station decorations ----

void StationLamp(Transform& t) {
  Solid("Pole", t, RoomPartMeshes().Cylinder(0.09f, 5.2f), "Steel", {0, 2.6f, 0});
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.5f, 0.12f), "RoomInk", {0, 0.06f, 0});
  // The arm reaches from x 0 to -2, which is where the head and bulb hang. With its root at x 1.9
  // in the room view, the head ends up at x -0.1, close to the dental chair's centre line.
  Solid("Arm", t, RoomPartMeshes().Box({2.0f, 0.12f, 0.12f}), "Steel", {-1.0f, 5.2f, 0});
  Solid("Head", t, RoomPartMeshes().Cone(0.55f, 0.5f), "RoomSun", {-2.0f, 4.9f, 0});
  Solid("Bulb", t, RoomPartMeshes().Sphere(0.22f, 12, 8), "RoomBulb", {-2.0f, 4.65f, 0});
}

void StationMonitor(Transform& t) {
  Solid("Pole", t, RoomPartMeshes().Cylinder(0.07f, 3.4f), "Steel", {0, 1.7f, 0});
  Solid("Foot", t, RoomPartMeshes().Box({0.9f, 0.1f, 0.9f}), "RoomInk", {0, 0.05f, 0});
  Solid("Screen", t, RoomPartMeshes().Box({1.6f, 1.0f, 0.12f}), "RoomInk", {0, 3.6f, 0}, {0, 25, 0});
  // The display must follow the screen's 25 degree turn. Moving 0.07 out along the turned front
  // means about -0.03 in x (0.07 times sin 25) and the rest in -z, hence the small x offset.
  Solid("Display", t, RoomPartMeshes().Box({1.45f, 0.85f, 0.02f}), "RoomScreenGreen", {-0.03f, 3.6f, -0.07f},
        {0, 25, 0});
}

void StationInstrumentTray(Transform& t) {
  Solid("Stand", t, RoomPartMeshes().Cylinder(0.06f, 2.4f), "Steel", {0, 1.2f, 0});
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.45f, 0.1f), "RoomInk", {0, 0.05f, 0});
  Solid("Plate", t, RoomPartMeshes().Box({1.6f, 0.06f, 1.0f}), "Steel", {0, 2.45f, 0});
  // Laid flat by 90 degrees about x. The plate's top is at y 2.48 and the capsules have radius
  // 0.04, so a centre at 2.52 makes them rest on it. Their x runs from -0.5 to 0.49.
  for (int i = 0; i < 4; ++i)
    Solid("Instrument", t, RoomPartMeshes().Capsule(0.04f, 0.8f), i % 2 ? "RoomSky" : "RoomCoral",
          {-0.5f + 0.33f * i, 2.52f, 0}, {90, 0, 0});
}

void StationSink(Transform& t) {
  Solid("Cabinet", t, RoomPartMeshes().Box({2.2f, 2.2f, 1.3f}), "Cabinet", {0, 1.1f, 0});
  // The basin starts at y 2.175, just under the cabinet's top at 2.2, so it looks set in.
  Solid("Basin", t, RoomPartMeshes().Cylinder(0.55f, 0.25f), "RoomSky", {0, 2.3f, 0});
  Solid("Tap", t, RoomPartMeshes().Capsule(0.06f, 0.6f), "Steel", {0, 2.6f, 0.45f}, {-60, 0, 0});
  Solid("Soap", t, RoomPartMeshes().Cylinder(0.12f, 0.35f), "RoomMint", {0.8f, 2.37f, 0.3f});
}

// Hung by its centre, like the clock. Frame, glow and the two shapes are layered towards -z, with
// the shapes nearest the viewer.
void StationXRay(Transform& t) {
  Solid("Frame", t, RoomPartMeshes().Box({2.4f, 1.7f, 0.12f}), "RoomInk", {0, 0, 0});
  Solid("Glow", t, RoomPartMeshes().Box({2.2f, 1.5f, 0.02f}), "RoomXRay", {0, 0, -0.07f});
  Solid("Ear", t, RoomPartMeshes().Torus(0.4f, 0.08f), "RoomInk", {-0.5f, 0, -0.09f}, {90, 0, 0});
  Solid("Tooth", t, RoomPartMeshes().Capsule(0.15f, 0.6f), "Cloth", {0.5f, 0, -0.09f});
}

void StationStool(Transform& t) {
  Solid("Post", t, RoomPartMeshes().Cylinder(0.07f, 1.1f), "Steel", {0, 0.6f, 0});
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.45f, 0.08f), "RoomInk", {0, 0.05f, 0});
  // The seat starts at y 1.075 and the post ends at 1.15, so the post's end is hidden in it.
  Solid("Seat", t, RoomPartMeshes().Cylinder(0.5f, 0.25f), "RoomCoral", {0, 1.2f, 0});
}

// ---- Furniture ----

void Bookshelf(Transform& t) {
  Solid("Body", t, RoomPartMeshes().Box({3.0f, 5.0f, 0.9f}), "RoomWoodDark", {0, 2.5f, 0});
  const char* colours[] = {"RoomCoral", "RoomSky", "RoomSun", "RoomMint", "RoomLilac"};
  // Shelves are at y 1.0, 2.4 and 3.8. The colour index shifts by one per shelf, so equal colours
  // do not line up in columns; the 5 must match the length of `colours`.
  for (int shelf = 0; shelf < 3; ++shelf) {
    Solid("Shelf", t, RoomPartMeshes().Box({2.8f, 0.08f, 0.8f}), "RoomWoodLight", {0, 1.0f + 1.4f * shelf, -0.1f});
    // Book heights cycle through 0.9, 1.0 and 1.1. Raising the centre by half the extra height
    // keeps every underside level: 1.5 - 0.45 and 1.55 - 0.5 are both 1.05, just above the shelf's
    // top at 1.04.
    for (int b = 0; b < 6; ++b)
      Solid("Book", t, RoomPartMeshes().Box({0.3f, 0.9f + 0.1f * (b % 3), 0.6f}), colours[(b + shelf) % 5],
            {-1.1f + 0.42f * b, 1.5f + 1.4f * shelf + 0.05f * (b % 3), -0.15f});
  }
}

// The bench is long in z with its back at negative x, so it faces +x and fits the left wall
// without a yaw.
void WaitingBench(Transform& t) {
  Solid("Seat", t, RoomPartMeshes().Box({1.4f, 0.25f, 5.0f}), "RoomWoodLight", {0, 1.0f, 0});
  for (float z : {-2.2f, 2.2f}) Solid("Leg", t, RoomPartMeshes().Box({1.2f, 1.0f, 0.15f}), "Steel", {0, 0.5f, z});
  for (float z : {-1.6f, 0.0f, 1.6f})
    Solid("Cushion", t, RoomPartMeshes().Box({1.2f, 0.25f, 1.4f}), "RoomTeal", {0, 1.25f, z});
  Solid("Back", t, RoomPartMeshes().Box({0.2f, 1.3f, 5.0f}), "RoomWoodLight", {-0.6f, 1.8f, 0});
}

void ReceptionDesk(Transform& t) {
  Solid("Front", t, RoomPartMeshes().Box({4.0f, 2.2f, 0.9f}), "RoomMint", {0, 1.1f, 0});
  // Joined to the front near its right end and running back in z, this makes the desk L-shaped.
  Solid("Side", t, RoomPartMeshes().Box({0.9f, 2.2f, 2.4f}), "RoomMint", {1.55f, 1.1f, 1.5f});
  Solid("Top", t, RoomPartMeshes().Box({4.2f, 0.12f, 1.1f}), "RoomWoodLight", {0, 2.26f, 0});
  Solid("Bell", t, RoomPartMeshes().Sphere(0.18f, 12, 8), "RoomSun", {-1.2f, 2.4f, 0});
  Solid("Sign", t, RoomPartMeshes().Box({1.2f, 0.5f, 0.05f}), "RoomCoral", {0.4f, 1.4f, -0.47f});
}

void FileCabinet(Transform& t) {
  Solid("Body", t, RoomPartMeshes().Box({1.8f, 3.2f, 1.3f}), "Steel", {0, 1.6f, 0});
  // Drawers are 0.66 high at a pitch of 0.78, which leaves 0.12 between them. The last is centred
  // at y 2.79 and ends at 3.12, under the body's top at 3.2.
  for (int d = 0; d < 4; ++d) {
    Solid("Drawer", t, RoomPartMeshes().Box({1.6f, 0.66f, 0.04f}), "RoomSky", {0, 0.45f + 0.78f * d, -0.66f});
    Solid("Handle", t, RoomPartMeshes().Box({0.5f, 0.06f, 0.06f}), "RoomInk", {0, 0.6f + 0.78f * d, -0.7f});
  }
  Solid("Plant", t, RoomPartMeshes().Sphere(0.4f, 12, 8), "RoomLeaf", {0.3f, 3.55f, 0});
}

void CoatRack(Transform& t) {
  Solid("Pole", t, RoomPartMeshes().Cylinder(0.08f, 4.4f), "RoomWoodDark", {0, 2.2f, 0});
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.5f, 0.1f), "RoomWoodDark", {0, 0.05f, 0});
  // The four hooks share one centre and tilt and differ by quarter turns, so they spread around
  // the pole.
  for (int i = 0; i < 4; ++i)
    Solid("Hook", t, RoomPartMeshes().Capsule(0.05f, 0.6f), "RoomWoodDark", {0, 4.1f, 0}, {45, 90.0f * i, 0});
  Solid("Coat", t, RoomPartMeshes().Capsule(0.35f, 2.0f), "Cloth", {0.35f, 3.0f, 0});
}

void SideTable(Transform& t) {
  Solid("Top", t, RoomPartMeshes().Cylinder(0.8f, 0.1f), "RoomWoodLight", {0, 1.5f, 0});
  Solid("Leg", t, RoomPartMeshes().Cylinder(0.08f, 1.45f), "Steel", {0, 0.75f, 0});
  // Two sheets 0.04 thick at y 1.58 and 1.62 touch without overlapping, and the opposite yaws keep
  // the lower one visible.
  Solid("Magazine", t, RoomPartMeshes().Box({0.6f, 0.04f, 0.8f}), "RoomSun", {-0.1f, 1.58f, 0}, {0, 20, 0});
  Solid("Magazine", t, RoomPartMeshes().Box({0.6f, 0.04f, 0.8f}), "RoomSky", {0.1f, 1.62f, 0.1f}, {0, -15, 0});
}

// ---- Decor ----

void PottedPlant(Transform& t) {
  Solid("Pot", t, RoomPartMeshes().Cylinder(0.55f, 1.0f), "RoomCoral", {0, 0.5f, 0});
  Solid("Stem", t, RoomPartMeshes().Cylinder(0.06f, 1.6f), "RoomLeafDark", {0, 1.6f, 0});
  // 1.26 radians is about a fifth of a full turn, so five leaves close the ring. Odd ones are 0.25
  // higher. The ring's radius of 0.45 is less than the leaf's 0.55, so the crown has no hole above
  // the stem.
  for (int i = 0; i < 5; ++i)
    Solid("Leaf", t, RoomPartMeshes().Sphere(0.55f, 12, 8), "RoomLeaf",
          {0.45f * std::cos(1.26f * i), 2.4f + 0.25f * (i % 2), 0.45f * std::sin(1.26f * i)});
}

void WallPicture(Transform& t) {
  Solid("Frame", t, RoomPartMeshes().Box({2.6f, 1.9f, 0.1f}), "RoomWoodDark", {0, 0, 0});
  Solid("Sky", t, RoomPartMeshes().Box({2.3f, 1.6f, 0.02f}), "RoomSky", {0, 0, -0.06f});
  // The depth scale of 0.05 flattens the sphere to 0.035 either side of its centre, so it reaches
  // z -0.085 and stands only 0.015 out from the sky panel.
  Solid("Hill", t, RoomPartMeshes().Sphere(0.7f, 16, 8), "RoomLeaf", {-0.4f, -0.75f, -0.05f}, Vector3(0),
        {1.3f, 0.6f, 0.05f});
  Solid("Sun", t, RoomPartMeshes().Cylinder(0.25f, 0.02f), "RoomSun", {0.6f, 0.4f, -0.08f}, {90, 0, 0});
}

void RoundRug(Transform& t) {
  Solid("Rug", t, RoomPartMeshes().Cylinder(3.2f, 0.04f), "RoomLilac", {0, 0.02f, 0});
  // Flattened to 0.3 of its height, the ring spans y 0.026 to 0.074, so it shows as a low band
  // above the rug's top at 0.04.
  Solid("Ring", t, RoomPartMeshes().Torus(2.6f, 0.08f), "Cloth", {0, 0.05f, 0}, Vector3(0), {1, 0.3f, 1});
}

void FloorLamp(Transform& t) {
  Solid("Foot", t, RoomPartMeshes().Cylinder(0.45f, 0.1f), "RoomInk", {0, 0.05f, 0});
  Solid("Pole", t, RoomPartMeshes().Cylinder(0.06f, 4.0f), "Steel", {0, 2.0f, 0});
  Solid("Shade", t, RoomPartMeshes().Cone(0.8f, 1.0f), "RoomSun", {0, 4.2f, 0});
  Solid("Bulb", t, RoomPartMeshes().Sphere(0.25f, 12, 8), "RoomBulb", {0, 3.8f, 0});
}

void Aquarium(Transform& t) {
  Solid("Stand", t, RoomPartMeshes().Box({1.4f, 2.0f, 3.0f}), "RoomWoodDark", {0, 1.0f, 0});
  // This material is transparent, which is what makes the fish inside the box visible.
  Solid("Water", t, RoomPartMeshes().Box({1.2f, 1.5f, 2.8f}), "RoomWater", {0, 2.8f, 0});
  Solid("Lid", t, RoomPartMeshes().Box({1.3f, 0.12f, 2.9f}), "RoomInk", {0, 3.6f, 0});
  // The fish rise by 0.3 and move 0.8 along z from one to the next. The scale stretches each along
  // z, the tank's long side.
  for (int i = 0; i < 3; ++i)
    Solid("Fish", t, RoomPartMeshes().Sphere(0.15f, 10, 8), i == 1 ? "RoomSun" : "RoomCoral",
          {-0.1f, 2.5f + 0.3f * i, -0.8f + 0.8f * i}, Vector3(0), {0.6f, 0.8f, 1.6f});
}

// Thin in x and facing +x, because it hangs on the left wall; its motifs sit at positive x. Its
// root is the poster's centre.
void WallPoster(Transform& t) {
  Solid("Poster", t, RoomPartMeshes().Box({0.08f, 2.4f, 1.7f}), "Cloth", {0, 0, 0});
  Solid("Ear", t, RoomPartMeshes().Torus(0.45f, 0.1f), "RoomCoral", {0.06f, 0.25f, 0}, {0, 0, 90});
  for (int i = 0; i < 3; ++i)
    Solid("Line", t, RoomPartMeshes().Box({0.02f, 0.08f, 1.2f}), "RoomInk", {0.06f, -0.5f - 0.25f * i, 0});
}

using PieceFn = void (*)(Transform&);
// One row of a floor's table. `build` is a plain function pointer, so a piece cannot carry state
// of its own. `height` is 0 for wall pieces, whose root is already at their centre.
struct Decoration {
  const char* name;
  PieceFn build;
  Vector3 position;  ///< in the room view, floor at y = 0
  float yaw;
  float height;  ///< of the look-at and sparkle point above the root
};

// Decoration i appears at level i + 2: the station first fills the dental
// corner, the furniture then lines the walls, the decor finishes the room.
const std::vector<Decoration>& StationDecorations() {
  // Position in the list decides the level, so inserting or reordering rows changes when the later
  // ones appear. The names matter as well: StationNamesakes picks rows by them.
  static const std::vector<Decoration> list = {
      {"StationLamp", StationLamp, {1.9f, 0, 7.6f}, 0, 4.5f},
      {"StationMonitor", StationMonitor, {-2.2f, 0, 7.2f}, 0, 3.5f},
      {"StationInstrumentTray", StationInstrumentTray, {2.2f, 0, 4.3f}, 0, 2.4f},
      {"StationSink", StationSink, {-4.2f, 0, 11.0f}, 0, 2.0f},
      {"StationXRay", StationXRay, {3.8f, 4.2f, 13.85f}, 0, 0.0f},
      {"StationStool", StationStool, {-1.7f, 0, 4.2f}, 0, 1.0f},
  };
  return list;
}
const std::vector<Decoration>& FurnitureDecorations() {
  // Placed around the walls with a yaw of 0 throughout; pieces along the side walls are modelled
  // for that direction already.
  static const std::vector<Decoration> list = {
      {"Bookshelf", Bookshelf, {-7.0f, 0, 13.2f}, 0, 2.5f},
      {"WaitingBench", WaitingBench, {-9.0f, 0, 3.0f}, 0, 1.2f},
      {"ReceptionDesk", ReceptionDesk, {6.2f, 0, -1.5f}, 0, 1.6f},
      {"FileCabinet", FileCabinet, {7.8f, 0, 13.1f}, 0, 1.8f},
      {"CoatRack", CoatRack, {-8.6f, 0, -4.5f}, 0, 3.0f},
      {"SideTable", SideTable, {-8.7f, 0, 7.4f}, 0, 1.5f},
  };
  return list;
}
const std::vector<Decoration>& DecorDecorations() {
  // Wall pieces carry their hanging height in y and sit at the wall's inner face: z 13.85 for the
  // back wall, x -9.85 for the left one.
  static const std::vector<Decoration> list = {
      {"PottedPlant", PottedPlant, {8.8f, 0, 9.0f}, 0, 2.0f},
      {"WallPicture", WallPicture, {-1.8f, 5.8f, 13.85f}, 0, 0.0f},
      {"RoundRug", RoundRug, {0.0f, 0, 6.0f}, 0, 0.0f},
      {"FloorLamp", FloorLamp, {-5.2f, 0, -3.0f}, 0, 3.0f},
      {"Aquarium", Aquarium, {9.2f, 0, 3.2f}, 0, 2.8f},
      {"WallPoster", WallPoster, {-9.85f, 5.2f, 9.5f}, 0, 0.0f},
  };
  return list;
}

/// One decoration under its floor: inactive, with its look-at point.
void AddDecoration(Transform& floor, const Decoration& d) {
  // The yaw is on the root, so the piece and its look-at point turn together.
  GameObject& root = Group(d.name, floor, d.position, {0, d.yaw, 0});
  d.build(root.transform());
  auto& skin = root.AddComponent<ClinicRoomSkinObject>();
  GameObject& lookAt = Group("LookAt", root.transform(), {0, d.height, 0});
  // The camera target and the sparkle share one point. For the instrument tray it lies 2.4 above
  // the root, about level with the plate.
  skin._PositionCameraLookAt = &lookAt.transform();
  skin._PositionClinicRoomSkinKirakira = &lookAt.transform();
  skin._LerpPosition = 0.55f;
  // Set last, once the piece is complete. Showing the floor alone does not reveal it; its own flag
  // must be turned on.
  root.SetActive(false);
}

// The three floors differ only in component type, so one template serves them. Children are added
// in list order, which keeps their sibling order equal to the level order.
template <class Floor>
Floor& BuildFloor(const char* name, Transform& view, const std::vector<Decoration>& decorations) {
  GameObject& go = Group(name, view, Vector3(0));
  auto& floor = go.AddComponent<Floor>();
  for (const Decoration& d : decorations) AddDecoration(go.transform(), d);
  return floor;
}

// Modelled with the floor at y 0: the base ends at 0.8, exactly where the seat begins. The
// headrest is a capsule turned 90 degrees about z to lie across the back.
void DentalChair(Transform& t) {
  Solid("Base", t, RoomPartMeshes().Cylinder(0.6f, 0.8f), "Steel", {0, 0.4f, 0});
  Solid("Seat", t, RoomPartMeshes().Box({2.0f, 0.5f, 2.0f}), "ChairCushion", {0, 1.05f, 0});
  Solid("Back", t, RoomPartMeshes().Box({2.0f, 2.6f, 0.45f}), "ChairCushion", {0, 2.4f, 0.9f}, {-12, 0, 0});
  Solid("Headrest", t, RoomPartMeshes().Capsule(0.35f, 1.3f), "ChairCushion", {0, 4.0f, 1.2f}, {0, 0, 90});
}

}  // namespace

// Safe to repeat, and both builders below call it so that neither relies on the other having run.
// The pieces also use names that are not set up here, such as "Steel", "Cloth" and "ChairCushion".
void RegisterMaterials() {
  Mat("RoomWoodLight", {0.86f, 0.72f, 0.54f, 1});
  Mat("RoomWoodDark", {0.58f, 0.42f, 0.30f, 1});
  Mat("RoomInk", Palette::Ink, 0.5f);
  Mat("RoomTeal", {0.30f, 0.66f, 0.70f, 1}, 0.4f);
  Mat("RoomCoral", Palette::Coral, 0.3f);
  Mat("RoomSky", Palette::Sky, 0.4f);
  Mat("RoomSun", Palette::Sun, 0.4f);
  Mat("RoomMint", Palette::Mint, 0.3f);
  Mat("RoomMintDark", {0.35f, 0.66f, 0.58f, 1}, 0.3f);
  Mat("RoomLilac", {0.80f, 0.72f, 0.93f, 1}, 0.1f);
  Mat("RoomLeaf", {0.42f, 0.74f, 0.42f, 1}, 0.2f);
  Mat("RoomLeafDark", {0.30f, 0.52f, 0.30f, 1}, 0.2f);
  Mat("RoomCurtain", {0.98f, 0.86f, 0.80f, 1}, 0.1f);
  Mat("RoomScreen", {0.30f, 0.55f, 0.85f, 1}, 0.8f, {0.15f, 0.28f, 0.45f, 1});
  Mat("RoomScreenGreen", {0.40f, 0.85f, 0.70f, 1}, 0.8f, {0.18f, 0.40f, 0.32f, 1});
  Mat("RoomXRay", {0.80f, 0.90f, 1.00f, 1}, 0.6f, {0.45f, 0.55f, 0.65f, 1});
  Mat("RoomBulb", {1.00f, 0.97f, 0.85f, 1}, 0.6f, {0.8f, 0.75f, 0.55f, 1});
  Mat("RoomWall", {0.78f, 0.88f, 0.86f, 1}, 0.1f);
  Mat("RoomFloor", {0.74f, 0.60f, 0.46f, 1}, 0.2f);
  Mat("RoomWallBack", {0.93f, 0.84f, 0.76f, 1}, 0.1f);
  Mat("RoomBackdrop", {0.40f, 0.66f, 0.68f, 1}, 0.0f);
  // Mat has no way to ask for transparency, so this material repeats the check for an existing
  // name itself.
  if (!engine::Materials::Find("RoomWater")) {
    auto water = engine::Material::CreateTransparent("RoomWater", {0.55f, 0.80f, 0.95f, 0.55f});
    water->smoothness = 0.9f;
    engine::Materials::Register("RoomWater", water);
  }
}

// Each entry must equal a name in StationDecorations exactly; one that matches nothing is passed
// over silently. The sink and the stool are not listed, so they appear in the room view only.
const std::vector<std::string>& StationNamesakes() {
  static const std::vector<std::string> names = {"StationLamp", "StationMonitor", "StationInstrumentTray",
                                                 "StationXRay"};
  return names;
}

ClinicRoomSkins& BuildClinicRoomItems(GameObject& items) {
  RegisterMaterials();
  Transform& t = items.transform();
  // Item roots stand on the clinic floor (y -4.5), around the dental chair
  // at (2, -4.5, 5.6), in the room's local space.
  auto item = [&t](const char* name, PieceFn build, Vector3 position, float yaw = 0) -> GameObject& {
    // The pose goes on the root and the piece is built beneath it, so the same function works at
    // any spot. The object starts hidden.
    GameObject& go = Group(name, t, position, {0, yaw, 0});
    build(go.transform());
    go.SetActive(false);
    return go;
  };
  auto& skins = items.AddComponent<ClinicRoomSkins>();
  // The fields point at objects owned by the scene, so the addresses remain usable after the local
  // `item` helper is gone.
  skins._Desk = &item("Desk", Desk, {-5.0f, -4.5f, 10.5f});
  // Turned by 180 degrees, the chair at z 8.6 faces the desk behind it at z 10.5.
  skins._Chair = &item("Chair", OfficeChair, {-4.6f, -4.5f, 8.6f}, 180);
  // Clock and curtain are hung by their centres, so y is a height on the wall and not the floor's
  // -4.5.
  skins._Clock = &item("Clock", WallClock, {2.0f, 5.0f, 13.8f});
  skins._Curtain = &item("Curtain", Curtains, {-3.5f, 2.3f, 13.7f});
  skins._Locker = &item("Locker", Locker, {10.6f, -4.5f, 11.8f});
  skins._MedicalTrolley = &item("MedicalTrolley", MedicalTrolley, {5.6f, -4.5f, 4.0f});
  skins._MovablePC = &item("MovablePC", MovablePC, {-6.8f, -4.5f, 4.2f}, 20);
  skins._PC = &item("PC", DeskPC, {7.5f, -1.1f, 12.8f});
  skins._Trash = &item("Trash", TrashCan, {-1.6f, -4.5f, 11.6f});

  // The station decorations that also stand in the clinic room: the room
  // view's chair is at (0, 0, 6), the clinic's at (2, -4.5, 5.6).
  const Vector3 toClinic{2.0f, -4.5f, -0.4f};
  // The offset is the difference of the two chairs, so each piece keeps its place relative to the
  // chair: the lamp at (1.9, 0, 7.6) goes to (3.9, -4.5, 7.2). These objects get no field in
  // ClinicRoomSkins and are told apart by name.
  for (const Decoration& d : StationDecorations())
    for (const std::string& name : StationNamesakes())
      if (name == d.name) item(d.name, d.build, d.position + toClinic, d.yaw);
  return skins;
}

// Creates the view at the scene's root with its origin at world position `origin`. `camera` is
// only referred to, so it must outlive the view's use of it.
RoomView BuildRoomView(Transform& camera, const Vector3& origin) {
  RegisterMaterials();
  RoomView out;
  GameObject& root = GameObject::Create("ClinicRoomSkinFloor");
  root.transform().set_position(origin);
  Transform& t = root.transform();

  // The shell: floor, three walls, a window, the dental chair. This is all
  // a new clinic has; every level adds one decoration.
  Solid("Floor", t, RoomPartMeshes().Box({20, 0.2f, 28}), "RoomFloor", {0, -0.1f, 1});
  // The floor slab is centred at y -0.1 and 0.2 thick, so its top is y 0, the level the decoration
  // tables count from. The walls rise from there to 16. There is no front wall, which leaves that
  // side open to the camera.
  Solid("BackWall", t, RoomPartMeshes().Box({20, 16, 0.2f}), "RoomWallBack", {0, 8, 14});
  Solid("LeftWall", t, RoomPartMeshes().Box({0.2f, 16, 28}), "RoomWall", {-10, 8, 1});
  Solid("RightWall", t, RoomPartMeshes().Box({0.2f, 16, 28}), "RoomWall", {10, 8, 1});
  Solid("Skirting", t, RoomPartMeshes().Box({20, 1.0f, 0.25f}), "WallAccent", {0, 0.5f, 13.85f});
  // The right wall's inner face is at x 9.9, and the pane spans 9.8 to 9.9, so it lies against the
  // wall.
  Solid("Window", t, RoomPartMeshes().Box({0.1f, 3, 4}), "WindowSky", {9.85f, 5.5f, 7.5f});
  GameObject& chair = Group("DentalChair", t, {0, 0, 6});
  DentalChair(chair.transform());

  auto& view = root.AddComponent<ClinicRoomSkinFloor>();
  // A marker for a camera pose, 12.5 before the origin and 5.6 up, just inside the floor's front
  // edge at z -13. As a child of the root it moves with the view.
  GameObject& marker = Group("CameraPosition", t, {0, 5.6f, -12.5f}, {17, 0, 0});
  view._CameraPosition = &marker.transform();
  view._Camera = &camera;
  // Equal limits to both sides keep the allowed turn centred on the marker's direction.
  view._RotationAngleMin = -28.0f;
  view._RotationAngleMax = 28.0f;

  out.view = &view;
  // The floors are siblings under the view's root, and the caller gets a pointer to each
  // component.
  out.station = &BuildFloor<ClinicRoomSkinFloorStation>("ClinicRoomSkinFloorStation", t, StationDecorations());
  out.furniture = &BuildFloor<ClinicRoomSkinFloorFurniture>("ClinicRoomSkinFloorFurniture", t, FurnitureDecorations());
  out.decor = &BuildFloor<ClinicRoomSkinFloorDecor>("ClinicRoomSkinFloorDecor", t, DecorDecorations());
  // Hiding the root comes last and covers shell and floors together. Activating it again shows the
  // bare shell, because the decorations have their own inactive flags.
  root.SetActive(false);
  return out;
}

// Places the stage relative to the given camera pose, which is read once. If the camera moves
// later, the stage stays where it was.
SkinStage BuildSkinStage(const Vector3& cameraPosition, const engine::Quaternion& cameraRotation) {
  RegisterMaterials();
  SkinStage out;
  // The camera's own axes in world space, so the distances below hold for a tilted camera as well.
  const Vector3 forward = cameraRotation * engine::math::Forward();
  const Vector3 up = cameraRotation * engine::math::Up();

  GameObject& backdrop = GameObject::Create("SkinSettingUIBG");
  // The backdrop is 9 ahead of the camera, well behind the model holder at 3.6.
  backdrop.transform().set_position(cameraPosition + forward * 9.0f);
  backdrop.transform().set_rotation(cameraRotation);
  // A quad faces -z, towards the camera when it turns with it.
  backdrop.AddComponent<engine::MeshRenderer>(RoomPartMeshes().Quad(24, 24), engine::Materials::Get("RoomBackdrop"));
  // A local z of -5.3 brings the pedestal back towards the camera: 9 - 5.3 = 3.7 ahead, almost the
  // holder's distance. It lies lower than the holder, 0.15 up against 0.9. As the backdrop's child
  // it shows and hides with it.
  Solid("Pedestal", backdrop.transform(), RoomPartMeshes().Cylinder(1.2f, 0.12f), "RoomMint", {0, 0.15f, -5.3f},
        {-18, 0, 0});
  backdrop.SetActive(false);
  out.backdrop = &backdrop;

  // The holder is a separate root, not a child of the backdrop, so both must be activated to show
  // a model on its stage.
  GameObject& holder = GameObject::Create("SkinSettingObject");
  holder.transform().set_position(cameraPosition + forward * 3.6f + up * 0.9f);
  holder.transform().set_rotation(cameraRotation);
  holder.SetActive(false);
  out.holder = &holder;
  return out;
}

}  // namespace Velmora::RoomBuilderParts
