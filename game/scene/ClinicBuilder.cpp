/*
 * Builds the clinic scene from code: materials, canvas, camera, managers, room, patient, ears,
 * tray, lights, effects and sound. Build runs the phases in a fixed order, because later ones look
 * up by name what earlier ones registered, both materials and objects added to the scene context.
 * Other results travel between the phases in a local ClinicParts. The last phase copies the
 * references the game master needs into it. Objects that belong to particular moments of play,
 * such as the dark light or the coins, are made here and switched off.
 */
#include "game/scene/ClinicBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "game/core/BaseCharacter.h"
#include "game/core/ClinicRoom.h"
#include "game/core/Ear.h"
#include "game/core/EnvironmentController.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/HumanSetting.h"
#include "game/core/MyAdManager.h"
#include "game/core/MyCamera.h"
#include "game/core/MyPrefsManager.h"
#include "game/core/MySoundManager.h"
#include "game/core/MyTemplateManager.h"
#include "game/core/SceneChange.h"
#include "game/core/StageClearCheck.h"
#include "game/core/StageScreenRate.h"
#include "game/scene/ClinicBuilderParts.h"
#include "game/scene/EffectPrefabs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneContext.h"
#include "game/ui/Palette.h"

namespace Velmora {

using engine::GameObject;
using engine::Materials;
namespace {
// Shapes come from the run's mesh cache, keyed by their parameters: a scene
// built again (every stage load) builds none of them twice.
engine::MeshCache& ClinicRoomMeshes() { return engine::MeshCache::Current(); }
}  // namespace
using engine::Vector3;

namespace {

// ---- Materials ----

engine::MaterialPtr Mat(const std::string& name, engine::Color color, float smoothness = 0.3f) {
  // Callers may go on setting metallic or emissionColor on the returned material, as
  // RegisterMaterials does for Steel and Gold. Smoothness falls back to 0.3 when it is not given.
  auto m = engine::Material::Create(name, color);
  m->smoothness = smoothness;
  return Materials::Register(name, m);
}

// ---- Room ----

void BuildRoom(SceneContext& ctx, GameObject& room) {
  // Heights fit together around the floor: its box is 0.2 thick at -4.6, so the top lies at -4.5,
  // the height the chair is placed at. The walls are 12 high around 1.4 and so reach from -4.6 to
  // 7.4. Moving the floor means moving all of these.
  ClinicBuilderParts::Solid("Floor", room.transform(), ClinicRoomMeshes().Box({24, 0.2f, 30}), "Floor", {0, -4.6f, 4});
  ClinicBuilderParts::Solid("BackWall", room.transform(), ClinicRoomMeshes().Box({24, 12, 0.2f}), "Wall",
                            {0, 1.4f, 14});
  ClinicBuilderParts::Solid("LeftWall", room.transform(), ClinicRoomMeshes().Box({0.2f, 12, 30}), "Wall",
                            {-9, 1.4f, 4});
  ClinicBuilderParts::Solid("RightWall", room.transform(), ClinicRoomMeshes().Box({0.2f, 12, 30}), "Wall",
                            {12, 1.4f, 4});
  // Its face stands at 13.775, in front of the wall's face at 13.9; if the two shared one plane
  // they would flicker against each other.
  ClinicBuilderParts::Solid("Wainscot", room.transform(), ClinicRoomMeshes().Box({24, 2.4f, 0.25f}), "WallAccent",
                            {0, -3.4f, 13.9f});
  // A window with sky and a cabinet, so the room reads as a friendly clinic.
  ClinicBuilderParts::Solid("Window", room.transform(), ClinicRoomMeshes().Box({4, 3, 0.1f}), "WindowSky",
                            {-3.5f, 2.2f, 13.85f});
  // The bar sits at the window's lower edge: the window is 3 high around 2.2 and ends at 0.7, and
  // the bar covers 0.475 to 0.725.
  ClinicBuilderParts::Solid("WindowFrame", room.transform(), ClinicRoomMeshes().Box({4.4f, 0.25f, 0.15f}), "Wood",
                            {-3.5f, 0.6f, 13.8f});
  ClinicBuilderParts::Solid("Cabinet", room.transform(), ClinicRoomMeshes().Box({2.5f, 3.5f, 1.2f}), "Cabinet",
                            {7.5f, -2.85f, 12.8f});
  ClinicBuilderParts::Solid("Lamp", room.transform(), ClinicRoomMeshes().Cone(0.6f, 0.5f), "Steel", {2.0f, 3.8f, 5.0f});
  // Lies 0.02 above the floor's top at -4.5, which keeps the flat disc from fighting with the
  // floor for the same depth.
  ClinicBuilderParts::Solid("Rug", room.transform(), ClinicRoomMeshes().Disc(3.5f), "Mint", {2.0f, -4.48f, 5.5f});

  // The room's item object: ROOM adds the clinic-room items below it.
  GameObject& items = GameObject::Create("ClinicRoomItems", &room.transform());
  ctx.Add("ClinicRoomItems", items);

  // The parts below are placed relative to the chair, whose origin is on the floor. The base is
  // 0.8 high around 0.4 and ends at 0.8, where the seat, 0.5 high around 1.05, begins; changing
  // one height leaves a gap or an overlap unless the rest follow.
  GameObject& chair = GameObject::Create("DentalChair", &room.transform());
  chair.transform().set_localPosition({2.0f, -4.5f, 5.6f});
  ClinicBuilderParts::Solid("Base", chair.transform(), ClinicRoomMeshes().Cylinder(0.6f, 0.8f), "Steel", {0, 0.4f, 0});
  ClinicBuilderParts::Solid("Seat", chair.transform(), ClinicRoomMeshes().Box({2.0f, 0.5f, 2.0f}), "ChairCushion",
                            {0, 1.05f, 0});
  ClinicBuilderParts::Solid("Back", chair.transform(), ClinicRoomMeshes().Box({2.0f, 2.6f, 0.45f}), "ChairCushion",
                            {0, 2.4f, 0.9f}, {-12, 0, 0});
  ClinicBuilderParts::Solid("Headrest", chair.transform(), ClinicRoomMeshes().Capsule(0.35f, 1.3f), "ChairCushion",
                            {0, 4.0f, 1.2f}, {0, 0, 90});
  ClinicBuilderParts::Solid("ArmLeft", chair.transform(), ClinicRoomMeshes().Box({0.3f, 0.3f, 1.6f}), "Steel",
                            {-1.1f, 1.6f, 0});
  ClinicBuilderParts::Solid("ArmRight", chair.transform(), ClinicRoomMeshes().Box({0.3f, 0.3f, 1.6f}), "Steel",
                            {1.1f, 1.6f, 0});
  // Build reads this name for the patient's DentalChair, so the two must stay the same.
  ctx.Add("DentalChair", chair);
}

// ---- Tray ----

GameObject& BuildTray(SceneContext& ctx) {
  // Made without a parent, unlike the chair, so switching the room object off does not take the
  // tray with it.
  GameObject& tray = GameObject::Create("Tray");
  tray.transform().set_position({2.0f, -3.0f, 1.4f});
  ClinicBuilderParts::Solid("Plate", tray.transform(), ClinicRoomMeshes().Box({3.6f, 0.08f, 1.6f}), "Steel", {0, 0, 0});
  ClinicBuilderParts::Solid("RimFront", tray.transform(), ClinicRoomMeshes().Box({3.6f, 0.18f, 0.06f}), "Steel",
                            {0, 0.08f, -0.8f});
  ClinicBuilderParts::Solid("RimBack", tray.transform(), ClinicRoomMeshes().Box({3.6f, 0.18f, 0.06f}), "Steel",
                            {0, 0.08f, 0.8f});
  ClinicBuilderParts::Solid("Stand", tray.transform(), ClinicRoomMeshes().Cylinder(0.08f, 1.6f), "Steel",
                            {0, -0.85f, 0});
  ClinicBuilderParts::Solid("Tissue", tray.transform(), ClinicRoomMeshes().Box({1.2f, 0.02f, 1.0f}), "Cloth",
                            {-0.9f, 0.06f, 0.1f});

  // Empty objects that only mark places on the tray; WireGameMaster finds both by name and hands
  // them to the game master.
  GameObject& kePoint = GameObject::Create("KePoint", &tray.transform());
  kePoint.transform().set_localPosition({-1.2f, 0.1f, 0.0f});
  GameObject& porokusoPoint = GameObject::Create("PorokusoPoint", &tray.transform());
  porokusoPoint.transform().set_localPosition({-0.4f, 0.1f, 0.2f});

  GameObject& coins = GameObject::Create("CoinsOnTray", &tray.transform());
  coins.transform().set_localPosition({0.8f, 0.1f, -0.2f});
  // A small loose pile: x repeats every three coins, z every two, and each coin lies 0.045 higher
  // than the last, a little more than its 0.04 thickness so they do not cut into each other. Coin
  // 4 ends at x 0.12, y 0.18, z 0.
  for (int i = 0; i < 5; ++i)
    ClinicBuilderParts::Solid("Coin", coins.transform(), ClinicRoomMeshes().Cylinder(0.16f, 0.04f), "Gold",
                              {0.12f * (i % 3), 0.045f * i, 0.1f * (i % 2)});
  coins.SetActive(false);

  GameObject& katakuso = GameObject::Create("KatakusoOnTray", &tray.transform());
  katakuso.transform().set_localPosition({0.1f, 0.1f, 0.25f});
  // Size and depth alternate while x grows by 0.22: lump 3 has size 0.15 and sits at x 0.66, z
  // 0.08.
  for (int i = 0; i < 4; ++i)
    ClinicBuilderParts::Solid("Lump", katakuso.transform(), ClinicRoomMeshes().Sphere(0.12f + 0.03f * (i % 2), 10, 8),
                              "Katakuso", {0.22f * i, 0.05f, 0.08f * (i % 2)});
  katakuso.SetActive(false);

  ctx.Add("Tray", tray);
  ctx.Add("KePoint", kePoint);
  ctx.Add("PorokusoPoint", porokusoPoint);
  ctx.Add("CoinsOnTray", coins);
  ctx.Add("KatakusoOnTray", katakuso);
  ctx.tray = &tray;
  return tray;
}

// ---- Lights ----

engine::Light& AddLight(const std::string& name, engine::LightType type, engine::Color color, float intensity,
                        Vector3 position, Vector3 euler, float range = 10) {
  // Position and rotation are in world space, as the light has no parent. Only the point light
  // passes its own range, 5; the two directional lights keep the default of 10.
  GameObject& go = GameObject::Create(name);
  go.transform().set_position(position);
  go.transform().set_eulerAngles(euler);
  auto& light = go.AddComponent<engine::Light>();
  light.type = type;
  light.color = color;
  light.intensity = intensity;
  light.range = range;
  return light;
}

// ---- Camera ----

MyCamera& BuildCamera(SceneContext& ctx) {
  GameObject& go = GameObject::Create("MainCamera");
  go.set_tag("MainCamera");
  // The camera starts on the room view; the ear view is stored on MyCamera as the end of the zoom,
  // so both ends of the flight are set here.
  go.transform().set_position(ClinicBuilderParts::RoomViewPosition);
  go.transform().set_eulerAngles(ClinicBuilderParts::RoomViewEuler);
  auto& camera = go.AddComponent<engine::Camera>();
  camera.fieldOfView = EarLayout::CameraFieldOfView;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 200;
  camera.clearFlags = engine::CameraClearFlags::Skybox;
  auto& myCamera = go.AddComponent<MyCamera>();
  myCamera.EarZoomInEndPosition = EarLayout::CameraPosition;
  myCamera.EarZoomInEndRotation = EarLayout::CameraEuler;

  // Seen while the camera flies into a dark ear.
  GameObject& filter = GameObject::Create("DarkEarFilter", &go.transform());
  // A child of the camera, so it moves with the view. At 0.35 it is beyond the near plane of 0.1
  // and is not clipped, and a quad reaching 1 unit from its centre covers about 70 degrees to each
  // side at that distance, enough for a field of view up to about 141 degrees.
  filter.transform().set_localPosition({0, 0, 0.35f});
  filter.transform().set_localEulerAngles({0, 180, 0});
  filter.AddComponent<engine::MeshRenderer>(ClinicRoomMeshes().Quad(2, 2), Materials::Get("DarkFilter"));
  filter.SetActive(false);

  ctx.Add("MainCamera", go);
  ctx.Add("DarkEarFilter", filter);
  ctx.mainCamera = &camera;
  ctx.camera = &myCamera;
  return myCamera;
}

// ---- Sound ----

GameObject& BuildSound() {
  // A sound manager that is already there is reused, so building the scene again does not make a
  // second set of sources.
  if (MySoundManager::IsInstantiated()) return MySoundManager::Instance()->gameObject();
  GameObject& root = GameObject::Create("MySoundManager");
  auto& manager = root.AddComponent<MySoundManager>();
  struct ClipSpec {
    const char* name;
    float length;
    bool loop;
    float volume;
    // A pointer to the member that the source is stored in, so a new sound needs one row in the
    // table and no change to the loop.
    engine::Ref<engine::AudioSource> MySoundManager::*field;
  };
  const ClipSpec clips[] = {
      {"Cut", 0.25f, false, 0.8f, &MySoundManager::_Cut},
      {"Drill", 1.0f, false, 0.1f, &MySoundManager::_Drill},
      {"Laser", 1.0f, true, 0.5f, &MySoundManager::_Laser},
      {"Earwax", 0.3f, false, 0.8f, &MySoundManager::_Earwax},
      {"Coin", 0.6f, false, 0.7f, &MySoundManager::_Coin},
      {"Rock", 0.4f, false, 0.8f, &MySoundManager::_Rock},
      {"Gore", 0.6f, false, 0.8f, &MySoundManager::_Gore},
      {"EarwaxGold", 0.5f, false, 0.8f, &MySoundManager::_EarwaxGold},
      {"Hit", 0.2f, false, 0.8f, &MySoundManager::_Hit},
      {"Hose", 1.0f, true, 0.4f, &MySoundManager::_Hose},
      {"Scream", 0.7f, false, 0.7f, &MySoundManager::_Scream},
      {"Fizzy", 0.6f, false, 0.6f, &MySoundManager::_Fizzy},
  };
  for (const ClipSpec& spec : clips) {
    GameObject& go = GameObject::Create(spec.name, &root.transform());
    auto& source = go.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Create(spec.name, spec.length);
    // Nothing should sound just because the scene was built; each source waits to be played.
    source.playOnAwake = false;
    source.set_loop(spec.loop);
    source.set_volume(spec.volume);
    manager.*(spec.field) = &source;
  }
  return root;
}

// ---- Effects in the room ----

engine::ParticleEffect& AddEffect(const std::string& name, engine::Transform* parent, engine::ParticleKind kind,
                                  Vector3 position, bool looping) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().set_position(position);
  auto& fx = go.AddComponent<engine::ParticleEffect>(kind);
  fx.playOnAwake = false;
  fx.looping = looping;
  return fx;
}

// ---- Settings ----

void ApplySettings(GameMaster& gm, const GameSceneOptions& options) {
  // Values are layered: the game master's own defaults, then the settings file, then the scene
  // options. A missing file is normal and logs nothing; a file that exists but gives no value is
  // logged, and the defaults stay.
  engine::JsonLoad load = engine::Resources::Current().LoadJson("Settings/GameMaster");
  if (load.exists && !load.value) engine::Log::Error(load.error);
  if (load.value && load.value->is_object()) {
    const nlohmann::json& j = *load.value;
    auto readBool = [&](const char* key, bool& field) {
      // A value of the wrong type is ignored and the default stays: 1 is a number in JSON, not a
      // boolean, so it does not switch a flag on.
      if (j.contains(key) && j[key].is_boolean()) field = j[key].get<bool>();
    };
    auto readFloat = [&](const char* key, float& field) {
      // Whole numbers pass too, so 30 is read as 30.0.
      if (j.contains(key) && j[key].is_number()) field = j[key].get<float>();
    };
    readBool("IsMultiStageMode", gm.IsMultiStageMode);
    readBool("IsToolAndSkinGaugeMode", gm.IsToolAndSkinGaugeMode);
    readBool("UseRoomSkinViewMode", gm.UseRoomSkinViewMode);
    readBool("UseRewardUnlockToolSkin", gm.UseRewardUnlockToolSkin);
    readBool("UseRewardRoulette", gm.UseRewardRoulette);
    readFloat("IntervalFromLastInterstitialAdSeconds", gm.IntervalFromLastInterstitialAdSeconds);
    readFloat("IntervalFromInstallSeconds", gm.IntervalFromInstallSeconds);
    readFloat("IntervalFromOpenSeconds", gm.IntervalFromOpenSeconds);
    // Only a number written as an integer counts; 3.0 is parsed as a float and ignored.
    if (j.contains("CountFromLastInterstitialAd") && j["CountFromLastInterstitialAd"].is_number_integer())
      gm.CountFromLastInterstitialAd = j["CountFromLastInterstitialAd"].get<int>();
    readFloat("IntervalFromRewardAdSeconds", gm.IntervalFromRewardAdSeconds);
    readBool("UseRewardGetTool", gm.UseRewardGetTool);
    readBool("UsePreAdsDialog", gm.UsePreAdsDialog);
    readBool("IsDevelopMode", gm._IsDevelopMode);
    readBool("UseRemoteConfig", gm._UseRemoteConfig);
  }
  // The test is whether the option was given, not its value, so a given false still overrides a
  // true from the file.
  if (options.useRemoteConfig) gm._UseRemoteConfig = *options.useRemoteConfig;
  if (options.developMode) gm._IsDevelopMode = *options.developMode;
}

// ---- Canvas ----

void BuildCanvas(SceneContext& ctx) {
  GameObject& canvasObject = GameObject::Create("Canvas");
  engine::EnsureRectTransform(canvasObject);
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {EarLayout::ScreenWidth, EarLayout::ScreenHeight};
  // Phones differ mostly in height: the canvas is always 540 units across,
  // and a taller phone gets more room between the top and the bottom rows.
  canvas.matchWidthOrHeight = 0.0f;
  engine::RectTransform& safe = engine::RectTransform::Create("SafeArea", &canvasObject.transform());
  safe.Stretch();
  safe.gameObject().AddComponent<engine::SafeArea>();
  ctx.canvas = &canvas;
  ctx.safeArea = &safe.gameObject();
  ctx.Add("Canvas", canvasObject);
  ctx.Add("SafeArea", safe.gameObject());
}

// What the clinic's phases make and the game master is handed at the end.
struct ClinicParts {
  // Plain pointers to objects of the scene, not owned here. Each is null until its phase has run,
  // and WireGameMaster dereferences gm without a test, so it must come after the managers.
  MyCamera* camera = nullptr;
  GameMaster* gm = nullptr;
  SceneChange* sceneChange = nullptr;
  EnvironmentController* environment = nullptr;
  GameObject* room = nullptr;
  Human* human = nullptr;
  GameObject* tray = nullptr;
  engine::Light* mainLight = nullptr;
  engine::Light* darkLight = nullptr;
  engine::Light* pointLight = nullptr;
  engine::ParticleEffect* cracker = nullptr;
  engine::ParticleEffect* shower = nullptr;
  std::vector<engine::Ref<engine::ParticleEffect>> hearts;
};

void ApplyClinicRenderSettings() {
  auto& settings = engine::RenderSettings::Current();
  settings.ambientMode = engine::AmbientMode::Flat;
  // Soft light: the sky box lights the room (and a normal ear), the flat
  // colour a dark one.
  settings.ambientLight = {0.22f, 0.20f, 0.24f, 1};
  settings.ambientIntensity = 1.0f;
  settings.skyboxTopColor = {0.46f, 0.56f, 0.66f, 1};
  settings.skyboxHorizonColor = {0.56f, 0.54f, 0.52f, 1};
  settings.skyboxBottomColor = {0.36f, 0.32f, 0.30f, 1};
  // Fog is off, but its mode, colour and distances are set so that switching it on is enough.
  // Linear fog from 7 to 16 is half dense at 11.5.
  settings.fog = false;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogColor = {0.28f, 0.10f, 0.12f, 1};
  settings.fogStartDistance = 7.0f;
  settings.fogEndDistance = 16.0f;
}

// The game master and the scene's other managers.
void BuildClinicManagers(SceneContext& ctx, ClinicParts& parts) {
  GameObject& managers = GameObject::Create("Managers");
  ctx.Add("Managers", managers);
  GameObject& gmObject = GameObject::Create("GameMaster", &managers.transform());
  // The game master and SceneChange share one object. The settings are applied as soon as both
  // exist, before the remaining managers are made.
  auto& gm = gmObject.AddComponent<GameMaster>();
  parts.sceneChange = &gmObject.AddComponent<SceneChange>();
  ApplySettings(gm, ctx.options);
  GameObject::Create("StageClearCheck", &managers.transform()).AddComponent<StageClearCheck>();
  GameObject::Create("StageScreenRate", &managers.transform()).AddComponent<StageScreenRate>();
  GameObject::Create("MyPrefsManager", &managers.transform()).AddComponent<MyPrefsManager>();
  GameObject::Create("MyAdManager", &managers.transform()).AddComponent<MyAdManager>();
  auto& templates = GameObject::Create("MyTemplateManager", &managers.transform()).AddComponent<MyTemplateManager>();
  templates.ConfettiBlastRainbowTemplate = EffectPrefabs::ConfettiBlastRainbow;
  templates.DustDirtyPoofTemplate = EffectPrefabs::DustDirtyPoof;
  templates.CoinEffectTemplate = EffectPrefabs::CoinEffect;
  templates.BuyFurnitureTemplate = EffectPrefabs::BuyFurniture;
  templates.ClinicRoomSkinKirakiraTemplate = EffectPrefabs::ClinicRoomSkinKirakira;
  parts.environment =
      &GameObject::Create("EnvironmentController", &managers.transform()).AddComponent<EnvironmentController>();
  ctx.gameMaster = &gm;
  ctx.Add("GameMaster", gmObject);
  parts.gm = &gm;
}

// The white and the black ear, shared by every stage (hidden until one is used).
void BuildSharedEars(SceneContext& ctx) {
  // The last argument is what tells the two ears apart, and the null parent leaves both outside
  // the room object.
  Ear& earWhite = ClinicBuilderParts::BuildEar("Ear_White", nullptr, false);
  Ear& earBlack = ClinicBuilderParts::BuildEar("Ear_Black", nullptr, true);
  earWhite.gameObject().SetActive(false);
  earBlack.gameObject().SetActive(false);
  ctx.Add("EarWhite", earWhite.gameObject());
  ctx.Add("EarBlack", earBlack.gameObject());
}

// The room's sun, the dim light of dark ears and the lamp that travels with
// the tool in them.
void BuildClinicLights(SceneContext& ctx, ClinicParts& parts) {
  engine::Light& mainLight =
      AddLight("MainLight", engine::LightType::Directional, {1.0f, 0.96f, 0.90f, 1}, 0.62f, {0, 8, -6}, {45, -25, 0});
  engine::Light& darkLight =
      AddLight("DarkLight", engine::LightType::Directional, {0.35f, 0.38f, 0.55f, 1}, 0.25f, {0, 8, -6}, {60, 10, 0});
  engine::Light& pointLight = AddLight("PointLight", engine::LightType::Point, {1.0f, 0.92f, 0.78f, 1}, 2.2f,
                                       EarLayout::TipPoint(0.5f, 0.4f), {0, 0, 0}, 5.0f);
  // The scene starts with the main light alone; the other two are handed to the game master
  // switched off.
  darkLight.gameObject().SetActive(false);
  pointLight.gameObject().SetActive(false);
  ctx.Add("MainLight", mainLight.gameObject());
  ctx.Add("DarkLight", darkLight.gameObject());
  ctx.Add("PointLight", pointLight.gameObject());
  parts.mainLight = &mainLight;
  parts.darkLight = &darkLight;
  parts.pointLight = &pointLight;
}

// The party when a stage is cleared.
void BuildClearEffects(ClinicParts& parts) {
  GameObject& effects = GameObject::Create("ClearEffects");
  auto& cracker =
      AddEffect("ConfettiCracker", &effects.transform(), engine::ParticleKind::Confetti, {2.0f, -1.0f, 2.0f}, false);
  cracker.burstCount = 80;
  auto& shower =
      AddEffect("ConfettiShower", &effects.transform(), engine::ParticleKind::Confetti, {2.0f, 5.0f, 4.0f}, true);
  // A pitch of 90 points the shower straight down from its height of 5; the hearts get -90 and
  // rise.
  shower.transform().set_eulerAngles({90, 0, 0});
  // One stream on each side of the chair, which stands at x 2: 0.5 and 3.5 are both 1.5 away from
  // it.
  for (int i = 0; i < 2; ++i) {
    auto& heart = AddEffect("HeartStream" + std::to_string(i + 1), &effects.transform(), engine::ParticleKind::Shine,
                            {i == 0 ? 0.5f : 3.5f, -1.8f, 4.0f}, true);
    heart.startColors = {Palette::Coral, {1.0f, 0.7f, 0.8f, 1}};
    heart.transform().set_eulerAngles({-90, 0, 0});
    parts.hearts.emplace_back(&heart);
  }
  parts.cracker = &cracker;
  parts.shower = &shower;
}

// The invisible surface the steering ray lands on.
void BuildDragSurface(SceneContext& ctx) {
  GameObject& drag = GameObject::Create("DragSurface");
  // A layer of its own lets the steering ray be limited to this surface. The box takes the ear
  // camera's rotation and is only 0.02 thick, so it lies square to the view like a sheet of glass,
  // 14 wide and high.
  drag.set_layer(Layers::DragSurface);
  drag.transform().set_position(EarLayout::SurfacePoint(0.5f, 0.5f));
  drag.transform().set_rotation(EarLayout::CameraRotation());
  drag.AddComponent<engine::BoxCollider>().size = {14, 14, 0.02f};
  ctx.Add("DragSurface", drag);
}

// The game master's references to what the clinic holds.
void WireGameMaster(SceneContext& ctx, const ClinicParts& parts) {
  // The names read from the context must match those used in BuildTray and BuildCamera, and those
  // phases must have run. A renamed object has to be changed in both places.
  GameMaster& gm = *parts.gm;
  gm._SceneChange = parts.sceneChange;
  gm._MyCamera = parts.camera;
  gm._Human = parts.human;
  gm._Tray = parts.tray;
  gm._KePoint = &ctx.Get("KePoint");
  gm._PorokusoPoint = &ctx.Get("PorokusoPoint");
  gm._EnvironmentController = parts.environment;
  gm._MainLight = parts.mainLight;
  gm._DarkLight = parts.darkLight;
  gm._PointLight = parts.pointLight;
  gm._Room = parts.room;
  gm._ConfettiCracker = parts.cracker;
  gm._ConfettiShower = parts.shower;
  gm._HeartStreams = parts.hearts;
  gm._CoinsOnTray = &ctx.Get("CoinsOnTray");
  gm._KatakusoOnTray = &ctx.Get("KatakusoOnTray");
  gm._DarkEarFilter = &ctx.Get("DarkEarFilter");
  gm._GoldMaterial = Materials::Get("Gold");
}

}  // namespace

// Fills the register that the builders read by name, so it has to run before the shapes and the
// camera's filter are made. A new name used by a builder has to be registered first.
void ClinicBuilder::RegisterMaterials() {
  Mat("Floor", Palette::Floor, 0.2f);
  Mat("Wall", Palette::Wall, 0.1f);
  Mat("WallAccent", Palette::WallAccent, 0.1f);
  Mat("WindowSky", Palette::Sky, 0.6f)->emissionColor = {0.25f, 0.35f, 0.45f, 1};
  Mat("Wood", {0.72f, 0.55f, 0.38f, 1}, 0.3f);
  Mat("Cabinet", {0.96f, 0.96f, 0.94f, 1}, 0.4f);
  Mat("Mint", Palette::Mint, 0.2f);
  Mat("Steel", Palette::Steel, 0.8f)->metallic = 0.8f;
  Mat("Cloth", {0.97f, 0.97f, 1.0f, 1}, 0.1f);
  Mat("ChairCushion", {0.40f, 0.72f, 0.80f, 1}, 0.5f);
  // Kept in a variable because two more values are set on it; WireGameMaster later fetches the
  // same material by name.
  auto gold = Mat("Gold", Palette::Gold, 0.9f);
  gold->metallic = 1.0f;
  gold->emissionColor = {0.25f, 0.18f, 0.02f, 1};
  Mat("Katakuso", {0.55f, 0.38f, 0.16f, 1}, 0.2f);
  Mat("Skin", Palette::SkinLight, 0.35f);
  Mat("SkinBlack", Palette::SkinDark, 0.35f);
  Mat("HairBlack", {0.10f, 0.09f, 0.10f, 1}, 0.5f);
  Mat("HairBrown", {0.45f, 0.28f, 0.15f, 1}, 0.5f);
  Mat("HairGold", {0.98f, 0.80f, 0.35f, 1}, 0.6f);
  Mat("HairOrange", {0.95f, 0.50f, 0.20f, 1}, 0.5f);
  Mat("HairWhite", {0.93f, 0.93f, 0.93f, 1}, 0.5f);
  Mat("HairPurple", {0.55f, 0.30f, 0.70f, 1}, 0.5f);
  Mat("HairPink", {0.98f, 0.55f, 0.75f, 1}, 0.5f);
  Mat("Eye", {0.15f, 0.15f, 0.2f, 1}, 0.9f);
  Mat("Lips", {0.85f, 0.40f, 0.45f, 1}, 0.5f);
  Mat("CanalWall", Palette::CanalPink, 0.55f);
  Mat("CanalWallBlack", {0.50f, 0.34f, 0.28f, 1}, 0.55f);
  Mat("CanalMulti", {0.97f, 0.68f, 0.62f, 1}, 0.6f);
  Mat("CanalMultiBlack", {0.56f, 0.38f, 0.31f, 1}, 0.6f);
  Mat("Eardrum", {0.98f, 0.80f, 0.75f, 1}, 0.8f);
  // Mat makes its materials with Create, so the two transparent ones are made and registered by
  // hand; the alpha of 0.6 lets 40 percent of the picture through.
  auto dark = engine::Material::CreateTransparent("DarkFilter", {0, 0, 0, 0.6f});
  Materials::Register("DarkFilter", dark);
  auto earDark = engine::Material::CreateTransparent("EarDark", {0.25f, 0.08f, 0.10f, 0.45f});
  Materials::Register("EarDark", earDark);
  // Clothes of the nine characters.
  Mat("ShirtBlue", {0.35f, 0.55f, 0.90f, 1});
  Mat("ShirtCoral", Palette::Coral);
  Mat("ShirtYellow", Palette::Sun);
  Mat("ShirtGreen", {0.45f, 0.70f, 0.40f, 1});
  Mat("ShirtLilac", {0.75f, 0.62f, 0.90f, 1});
  Mat("ShirtRed", {0.85f, 0.25f, 0.30f, 1});
  Mat("ShirtTeal", {0.25f, 0.65f, 0.65f, 1});
  Mat("SuitBlack", {0.12f, 0.12f, 0.15f, 1}, 0.8f);
  Mat("SuitHarley", {0.90f, 0.20f, 0.35f, 1}, 0.6f);
  Mat("Denim", {0.25f, 0.32f, 0.50f, 1});
}

void ClinicBuilder::Build(SceneContext& ctx) {
  // Materials come first, as the camera's filter and the room's shapes ask for them by name.
  RegisterMaterials();
  EffectPrefabs::Register();
  ApplyClinicRenderSettings();
  BuildCanvas(ctx);
  ClinicParts parts;
  parts.camera = &BuildCamera(ctx);
  BuildClinicManagers(ctx, parts);

  // The room, the chair and the patient.
  GameObject& room = GameObject::Create("Room");
  room.AddComponent<ClinicRoom>();
  BuildRoom(ctx, room);
  ctx.Add("Room", room);
  parts.room = &room;
  parts.human = &ClinicBuilderParts::BuildHuman(ctx);
  // BuildRoom has to run before this line, since it adds the chair that is looked up here.
  parts.human->DentalChair = &ctx.Get("DentalChair");

  BuildSharedEars(ctx);
  parts.tray = &BuildTray(ctx);
  BuildClinicLights(ctx, parts);
  BuildClearEffects(parts);
  ctx.Add("SoundManager", BuildSound());
  BuildDragSurface(ctx);
  // Comes last, because it reads both the filled ClinicParts and the names in the context.
  WireGameMaster(ctx, parts);
}

}  // namespace Velmora
