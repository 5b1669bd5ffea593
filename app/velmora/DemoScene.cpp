/*
 * Builds a small clinic scene in code and keeps it moving. Registration stores a builder; when
 * that runs, it creates one director behaviour, and the world and HUD builders create their
 * objects and hand the director references to the ones it animates. From then on the director's
 * update derives motion, gauges and the laser's on/off cycle from the engine time, while a routine
 * advances the step label and a button listener pays out coins. The world builders share
 * materials, so the patient comes before the ear canal, the tray before the laser tool and the
 * canal before the wax lump. The tool's tip and the wax lump meet through colliders, and a
 * reporter on the lump logs and sounds the contact.
 */
#include "DemoScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace velmora_app {
namespace {

using namespace engine;

// Soft clinic colours.
constexpr unsigned kMint = 0x8fd3c1, kTeal = 0x2f6f73, kDeepTeal = 0x1f4e52, kCoral = 0xf28b74, kCream = 0xfbf6ee,
                   kSkin = 0xf2c6a8, kCanal = 0xd98a8a, kWax = 0xf0c64a, kSteel = 0xc9d3d9, kGold = 0xf2c14e,
                   kLilac = 0xb9a7e0;

// The position is local: with a parent it is an offset that follows the parent, and with none it
// is a place in the world. The mesh and material pointers are taken by value and moved on, so a
// caller that passes its own variable keeps its share of the material and can give it to further
// objects.
GameObject& MeshObject(const std::string& name, MeshPtr mesh, MaterialPtr material, Vector3 position,
                       Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().set_localPosition(position);
  go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

// The material is registered under its name, which is how a later Materials::Get finds it. The
// returned pointer is that same shared material, so a caller may still set pattern, metallic or
// emission afterwards, and whatever renders with it follows.
MaterialPtr Mat(const std::string& name, unsigned hex, float smoothness = 0.3f) {
  MaterialPtr m = Materials::Register(name, Color::FromHex(hex));
  m->smoothness = smoothness;
  return m;
}

// Anchors are fractions of the parent and size is added to the span between them. With equal
// anchors it is the plain size; with stretched ones it is the difference from the parent, so
// anchors 0 to 1 and a width of -32 in a parent 540 wide give 508.
RectTransform& Ui(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                  Vector2 size) {
  RectTransform& rt = RectTransform::Create(name, &parent);
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

Image& AddImage(RectTransform& rt, unsigned hex, const std::string& sprite = "rounded", float alpha = 1.0f) {
  Image& img = rt.gameObject().AddComponent<Image>();
  img.color = Color::FromHex(hex, alpha);
  img.sprite = sprite;
  return img;
}

Text& AddText(RectTransform& rt, const std::string& text, float size, unsigned hex, bool bold = false,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = Color::FromHex(hex);
  t.bold = bold;
  t.alignment = alignment;
  return t;
}

// Puts the source on a child object named after the clip, so one host can carry several sounds and
// they move with it. playOnAwake is off, so the sound waits for a Play call from the director or
// the trigger reporter.
AudioSource& AddSound(GameObject& host, const std::string& clip, float length, bool loop = false) {
  GameObject& go = GameObject::Create(clip, &host.transform());
  AudioSource& source = go.AddComponent<AudioSource>();
  source.clip = AudioClip::Create(clip, length);
  source.playOnAwake = false;
  source.set_loop(loop);
  return source;
}

// Tells the log when the tool's tip passes through the wax.
class TriggerReporter : public Behaviour {
 public:
  Ref<AudioSource> pop;
  // This behaviour sits on the wax lump, so `other` is the collider that came in, such as the
  // tool's tip. The log line is written even when no sound has been set.
  void OnTriggerEnter(Collider& other) override {
    Log::Info("demo: trigger enter " + other.gameObject().name());
    if (auto* p = pop.get()) p->Play();
  }
  void OnTriggerExit(Collider& other) override { Log::Info("demo: trigger exit " + other.gameObject().name()); }
};

// Runs the demo: the tool's sweep, the laser, the light in the canal, the
// HUD's gauges, the button's reward.
class DemoDirector : public Behaviour {
 public:
  DemoOptions options;
  // These references are filled by BuildWorld and BuildUi after the director has been added. The
  // code that uses them tests them first, so a missing object skips its own effect and leaves the
  // rest running.
  Ref<Transform> tool, toolLight, target;
  Ref<LineRenderer> aimLine;
  Ref<ParticleEffect> sparks, smoke, coinBurst, confetti;
  Ref<Image> progress, timer;
  Ref<Text> coinText, stepText;
  Ref<CanvasGroup> hint;
  Ref<RectTransform> button;
  Ref<AudioSource> laserHum, coinChime, drill;
  // The starting total is also written as the literal "120" in DemoTopBar, and the label is not
  // refreshed until the first click. Change both together, or the shown count will jump by more
  // than the reward.
  int coins = 120;
  int clicks = 0;
  // Remembers the laser state last acted on. It starts false while the cycle starts in its on
  // half, so the first Update switches the laser on.
  bool laserOn = false;

  // Reached through the listener that DemoButton adds, for a finger's tap and for the self-tap
  // alike. The label is rewritten from the running total, so the first click shows 130.
  void OnClick() {
    ++clicks;
    coins += 10;
    Log::Info("demo: button clicked (" + std::to_string(clicks) + ")");
    if (auto* t = coinText.get()) t->text = std::to_string(coins);
    if (auto* c = coinBurst.get()) c->Play();
    if (auto* s = coinChime.get()) s->Play();
    // The button pops: up and back once.
    if (auto* b = button.get()) {
      // Going back to full size first makes a click that lands during an earlier pop start from 1
      // and not from a half-grown scale.
      b->transform().set_localScale(Vector3(1));
      // Two yoyo loops of 0.12 s are one way up to 1.12 and one way back, so the pop lasts 0.24 s
      // and ends at the size it began with.
      tween::Scale(b->transform(), 1.12f, 0.12f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
      Log::Info("demo: tween pop");
    }
  }

  void Start() override { StartRoutine(Steps()); }

  // A coroutine that waits before each step, so the steps come about 1, 2 and 3 seconds after
  // Start. The confetti follows the third step with no further wait. The label already reads step
  // 1 when built, so its first visible change is at two seconds.
  Routine Steps() {
    for (int step = 1; step <= 3; ++step) {
      co_yield Wait::Seconds(1.0);
      Log::Info("demo: routine step " + std::to_string(step));
      // The escapes are no-break spaces, which keep "Step" with its number and "of" with the 3 if
      // the text wraps. The escape takes exactly four hex digits, so the final 3 is an ordinary
      // character.
      if (auto* t = stepText.get()) t->text = "Step\u00a0" + std::to_string(step) + " of\u00a03";
    }
    if (auto* c = confetti.get()) c->Play();
    Log::Info("demo: routine done, confetti");
  }

  // Positions, fills and alpha are computed afresh from the time and not accumulated, so a long or
  // dropped frame causes no drift. The laser is the exception: it acts on changes and so needs
  // laserOn.
  void Update() override {
    float t = static_cast<float>(Time::time());
    // The tool sweeps across the tray, its tip dipping through the wax.
    if (auto* tr = tool.get()) tr->set_position({0.35f * std::sin(t * 1.3f), 1.25f, -0.9f + 0.1f * std::cos(t)});
    // The position is local to the canal, whose tube runs along z from 0 to 1.5. The light travels
    // between 0.1 and 1.0, so it stays inside the tube.
    if (auto* l = toolLight.get()) l->set_localPosition({0, 0, 0.55f + 0.45f * std::sin(t * 0.9f)});
    // The line needs both ends, so the tool and the target are checked along with the line itself.
    // The offset of -0.32 starts it near the point of the tip, which hangs 0.28 below the tool's
    // centre.
    if (auto* line = aimLine.get(); line && tool && target)
      line->SetPositions({tool->position() + Vector3(0, -0.32f, 0), target->position()});

    // A cycle of four seconds, on for the first two: at t = 1 it is on, at t = 3 off, and at t =
    // 4.5 the remainder is 0.5, so on again.
    bool on = std::fmod(t, 4.0f) < 2.0f;
    // Acting on the change alone keeps Play and Stop from being called on each frame, which would
    // also flood the log.
    if (on != laserOn) {
      laserOn = on;
      Log::Info(std::string("demo: laser ") + (on ? "on" : "off"));
      if (auto* s = sparks.get()) on ? s->Play() : s->Stop();
      if (auto* h = laserHum.get()) on ? h->Play() : h->Stop();
    }
    // The gauge fills in about 8.3 s and then drops back to empty.
    if (auto* p = progress.get()) p->fillAmount = std::fmod(t * 0.12f, 1.0f);
    // The timer runs the other way, from full to empty in 4 s: at t = 1 it shows 0.75. That is the
    // length of the laser cycle, so it is full again as the laser comes on.
    if (auto* r = timer.get()) r->fillAmount = 1.0f - std::fmod(t * 0.25f, 1.0f);
    // The alpha swings between 0.6 and 1.0, so the hint dims but stays readable.
    if (auto* g = hint.get()) g->alpha = 0.8f + 0.2f * std::sin(t * 2.5f);

    // With no finger, tap the button every three seconds through the input.
    if (options.selfTap && button) {
      // The taps count frames and not seconds, so 180 frames are three seconds at 60 frames a
      // second. The press falls on frames 120, 300, 480 and so on, and the release two frames
      // later, so the input sees them as separate events in different frames.
      long long f = Time::frameCount();
      if (f % 180 == 120) Engine::Current().input().PushDown(button->screenPosition());
      if (f % 180 == 122) Engine::Current().input().PushUp(button->screenPosition());
    }
  }
};

// The light of the scene: ambient, fog, sky, the camera and the sun.
void DemoLighting() {
  RenderSettings& rs = RenderSettings::Current();
  // Trilight blends the three ambient colours set below by the direction a surface faces: sky from
  // above, equator from the side, ground from below.
  rs.ambientMode = AmbientMode::Trilight;
  rs.ambientSkyColor = Color::FromHex(0xdfeef0);
  rs.ambientEquatorColor = Color::FromHex(0xb8c9c6);
  rs.ambientGroundColor = Color::FromHex(0x8a7f76);
  rs.ambientIntensity = 0.55f;
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = Color::FromHex(0xe6f1ef);
  // Linear fog is nil up to 6 units from the camera and full at 18. The tray, less than 4 units
  // away, stays clear, while the wall, a little over 8 away, gets roughly a fifth of the fog
  // colour.
  rs.fogStartDistance = 6.0f;
  rs.fogEndDistance = 18.0f;
  rs.skyboxTopColor = Color::FromHex(0xcfe8ea);
  rs.skyboxHorizonColor = Color::FromHex(0xf3f7f4);
  rs.skyboxBottomColor = Color::FromHex(0xe9e1d6);

  GameObject& cam = GameObject::Create("Main Camera");
  cam.set_tag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 50;
  camera.clearFlags = CameraClearFlags::Skybox;
  cam.transform().set_position({0, 2.0f, -4.4f});
  // The aim is worked out from where the camera stands, so this has to come after the position is
  // set.
  cam.transform().LookAt(Vector3(0, 1.2f, 0.4f));

  GameObject& sun = GameObject::Create("Sun");
  Light& light = sun.AddComponent<Light>();
  light.color = Color::FromHex(0xfff4e6);
  light.intensity = 0.95f;
  sun.transform().set_eulerAngles({50, -30, 0});
}

// The room: a checkered floor, the wall and its stripe.
void DemoRoom() {
  MaterialPtr floor = Mat("Floor", 0xe9dfd1, 0.2f);
  floor->pattern = MaterialPattern::Checker;
  floor->patternColor = Color::FromHex(0xd8ccbc);
  floor->patternScale = 10;
  MeshObject("Floor", MeshBuilder::Disc(9, 48), floor, {0, 0, 1});
  MeshObject("Wall", MeshBuilder::Box({14, 7, 0.2f}), Mat("Wall", 0xcfe7e1, 0.1f), {0, 3.5f, 4});
  MaterialPtr stripe = Mat("WallStripe", kMint, 0.1f);
  // The stripe is thicker than the wall and set slightly forward. Its front face is at z 3.825
  // against the wall's 3.9, so the two do not share a plane and flicker.
  MeshObject("WallStripe", MeshBuilder::Box({14, 0.35f, 0.25f}), stripe, {0, 1.1f, 3.95f});
}

// The patient: head, ear, body, breathing and a happy thumbs-up now and then.
// Returns the skin, which the ear canal's rim shares.
MaterialPtr DemoPatient() {
  GameObject& patient = GameObject::Create("Patient");
  patient.transform().set_position({-0.9f, 0, 1.0f});
  Animator& anim = patient.AddComponent<Animator>();
  anim.AddState("Idle", ProceduralMotion::Idle, 3.0f);
  anim.AddState("thumbs_up", ProceduralMotion::ThumbsUp, 1.2f);
  anim.defaultState = "Idle";
  // The body parts are children of the patient, so their positions are offsets from it and they
  // move along with the object that carries the animator.
  MeshObject("Body", MeshBuilder::Capsule(0.42f, 1.5f), Mat("Gown", kLilac, 0.2f), {0, 0.85f, 0}, &patient.transform());
  MaterialPtr skin = Mat("Skin", kSkin, 0.35f);
  MeshObject("Head", MeshBuilder::Sphere(0.36f, 32, 24), skin, {0, 1.95f, 0}, &patient.transform());
  // The ear's x offset of 0.36 equals the head's radius, which puts it on the head's side; change
  // the two together.
  MeshObject("Ear", MeshBuilder::Torus(0.09f, 0.04f), skin, {0.36f, 1.95f, 0}, &patient.transform())
      .transform()
      .set_localEulerAngles({0, 0, 90});
  MeshObject("Chair", MeshBuilder::Cylinder(0.55f, 0.5f), Mat("Chair", kTeal, 0.5f), {0, 0.25f, 0},
             &patient.transform());
  return skin;
}

// The tray with the critters and a coin. Returns the gold, which the laser
// tool's ring shares.
MaterialPtr DemoTray() {
  // Setting metallic through the renderer's shared material changes the registered "Tray" material
  // itself, so the leg, which uses the same one, turns metallic too.
  MeshObject("Tray", MeshBuilder::Box({1.5f, 0.06f, 0.75f}), Mat("Tray", kSteel, 0.7f), {0.15f, 0.82f, -0.85f})
      .GetComponent<MeshRenderer>()
      ->sharedMaterial()
      ->metallic = 0.6f;
  // Fetches by name the material that the tray registered just before; the tray must therefore be
  // made first.
  MeshObject("TrayLeg", MeshBuilder::Cylinder(0.05f, 0.8f), Materials::Get("Tray"), {0.15f, 0.4f, -0.85f});
  GameObject& worm =
      MeshObject("Worm", MeshBuilder::Capsule(0.04f, 0.3f), Mat("Worm", 0xe59aa6, 0.5f), {-0.35f, 0.9f, -0.8f});
  worm.transform().set_eulerAngles({0, 0, 90});
  Animator& wriggle = worm.AddComponent<Animator>();
  wriggle.AddState("wriggle", ProceduralMotion::Wriggle, 0.6f);
  GameObject& spider =
      MeshObject("Spider", MeshBuilder::Sphere(0.06f), Mat("Spider", 0x4a4458, 0.4f), {0.55f, 0.9f, -0.75f});
  // The head is a child of the spider, so the walk motion on the body carries it along, and it
  // reuses the body's registered material.
  MeshObject("SpiderHead", MeshBuilder::Sphere(0.035f), Materials::Get("Spider"), {0, 0, -0.07f}, &spider.transform());
  spider.AddComponent<Animator>().AddState("walk", ProceduralMotion::Walk, 0.5f);
  MaterialPtr gold = Mat("Gold", kGold, 0.8f);
  gold->metallic = 0.8f;
  MeshObject("Coin", MeshBuilder::Cylinder(0.08f, 0.02f), gold, {0.2f, 0.87f, -0.65f});
  MaterialPtr glass = Material::CreateTransparent("Glass", Color::FromHex(0xbfe6f2, 0.35f));
  glass->smoothness = 0.9f;
  MeshObject("Jar", MeshBuilder::Cylinder(0.12f, 0.3f), glass, {0.7f, 1.0f, -0.95f});
  return gold;
}

// Carries out of DemoEarCanal what BuildWorld needs later: the light's transform for the director
// to move, and the wax material for the lump on the tray.
struct DemoCanal {
  Transform* toolLight = nullptr;
  MaterialPtr wax;
};

// The ear canal: a dark tube seen from its opening, with wax inside.
DemoCanal DemoEarCanal(const MaterialPtr& skin) {
  GameObject& canal = GameObject::Create("EarCanal");
  canal.transform().set_position({0.95f, 1.35f, 0.4f});
  MaterialPtr canalMat = Mat("EarCanal", kCanal, 0.45f);
  canalMat->color = Color::FromHex(0xa8646a);
  canalMat->pattern = MaterialPattern::Noise;
  canalMat->patternColor = Color::FromHex(0xb86b70, 0.6f);
  canalMat->patternScale = 6;
  // The tube takes one radius for each of the four path points, narrowing from 0.36 at the opening
  // to 0.2 at the far end. Points and radii must be added or removed in pairs.
  canal.AddComponent<MeshRenderer>(
      MeshBuilder::Tube({{0, 0, 0}, {0.05f, 0.02f, 0.5f}, {0.0f, 0.05f, 1.0f}, {-0.08f, 0.02f, 1.5f}},
                        {0.36f, 0.3f, 0.25f, 0.2f}, 28, true),
      canalMat);
  // The rim's radius of 0.37 fits the tube's first radius of 0.36; if the opening is resized, the
  // rim has to follow.
  MeshObject("CanalRim", MeshBuilder::Torus(0.37f, 0.05f), skin, {0, 0, 0}, &canal.transform())
      .transform()
      .set_localEulerAngles({90, 0, 0});
  // Being a child of the canal lets the director slide the light along the tube by its local
  // position alone, wherever the canal stands.
  GameObject& lightGo = GameObject::Create("ToolLight", &canal.transform());
  Light& toolLight = lightGo.AddComponent<Light>();
  toolLight.type = LightType::Point;
  toolLight.color = Color::FromHex(0xfff1c9);
  toolLight.intensity = 1.6f;
  toolLight.range = 1.2f;
  MaterialPtr wax = Mat("Wax", kWax, 0.6f);
  // The wax gives off a little light of its own. The material is shared with the lump on the tray,
  // so a change here shows there as well.
  wax->emissionColor = Color(0.18f, 0.13f, 0.02f, 1);
  // Each blob is larger, higher and deeper than the last, turned 2.1 radians further round: radii
  // 0.05, 0.06 and 0.07 at depths 0.45, 0.8 and 1.15.
  for (int i = 0; i < 3; ++i)
    MeshObject("Wax" + std::to_string(i), MeshBuilder::Sphere(0.05f + 0.01f * i), wax,
               {0.12f * std::cos(i * 2.1f), -0.15f + 0.1f * i, 0.45f + 0.35f * i}, &canal.transform());
  return {&lightGo.transform(), wax};
}

struct DemoLaser {
  GameObject* tool = nullptr;
  ParticleEffect* sparks = nullptr;
  ParticleEffect* smoke = nullptr;
};

// The laser tool: body, tip, a light at the tip; sparks and smoke.
DemoLaser DemoLaserTool(const MaterialPtr& gold) {
  // The parts hang from one root, so the director moves that single transform and the body, ring,
  // tip, collider and particles follow.
  GameObject& tool = GameObject::Create("LaserTool");
  MeshObject("Body", MeshBuilder::Cylinder(0.04f, 0.45f), Mat("ToolBody", 0xf7f7f7, 0.8f), {0, 0, 0},
             &tool.transform());
  GameObject& tip = MeshObject("Tip", MeshBuilder::Cone(0.04f, 0.1f), Mat("ToolTip", kCoral, 0.6f), {0, -0.28f, 0},
                               &tool.transform());
  // Turned upside down so that the cone points at the tray. The sparks and smoke are children of
  // the tip and inherit this rotation.
  tip.transform().set_localEulerAngles({180, 0, 0});
  // The tip's centre travels at height 1.25 - 0.28 = 0.97 and the lump's is at 0.92. The two radii
  // add up to 0.06 + 0.07 = 0.13, so with 0.05 of that used up by height, contact begins when the
  // tip is within about 0.12 sideways.
  SphereCollider& tipCollider = tip.AddComponent<SphereCollider>();
  tipCollider.radius = 0.06f;
  // As a trigger the tip passes through the wax instead of pushing against it, and the overlap is
  // reported as enter and exit.
  tipCollider.isTrigger = true;
  MeshObject("Ring", MeshBuilder::Torus(0.05f, 0.012f), gold, {0, 0.12f, 0}, &tool.transform());
  GameObject& sparksGo = GameObject::Create("Sparks", &tip.transform());
  ParticleEffect& sparks = sparksGo.AddComponent<ParticleEffect>(ParticleKind::Sparks);
  // Looping without playing on awake means the sparks run from the director's Play until its Stop,
  // in step with the laser.
  sparks.looping = true;
  sparks.playOnAwake = false;
  GameObject& smokeGo = GameObject::Create("Smoke", &tip.transform());
  ParticleEffect& smoke = smokeGo.AddComponent<ParticleEffect>(ParticleKind::Smoke);
  smoke.looping = true;
  smoke.startSize = {0.05f, 0.1f};
  smoke.endSizeScale = 2.5f;
  smoke.emissionRate = 5;
  smoke.startColors = {Color(1, 1, 1, 0.35f), Color(0.93f, 0.95f, 0.96f, 0.3f)};
  return {&tool, &sparks, &smoke};
}

// The lump of wax the tool's tip pops.
GameObject& DemoWaxLump(const MaterialPtr& wax) {
  // Placed at the middle of the tool's sweep, so the tip crosses it on each swing from side to
  // side.
  GameObject& waxLump = MeshObject("WaxLump", MeshBuilder::Sphere(0.07f), wax, {0, 0.92f, -0.9f});
  SphereCollider& waxCollider = waxLump.AddComponent<SphereCollider>();
  // Kept equal to the sphere's drawn radius, so that the pop comes when the shapes visibly meet.
  waxCollider.radius = 0.07f;
  TriggerReporter& reporter = waxLump.AddComponent<TriggerReporter>();
  reporter.pop = &AddSound(waxLump, "Earwax", 0.14f);
  return waxLump;
}

// The tool's dashed aim.
LineRenderer& DemoAimLine() {
  // No end points are set here; the director sets them on each update from the tool and the lump.
  GameObject& aim = GameObject::Create("AimLine");
  LineRenderer& line = aim.AddComponent<LineRenderer>();
  line.dashed = true;
  // A dash and its gap together repeat every 0.085 units.
  line.dashLength = 0.05f;
  line.gapLength = 0.035f;
  line.startWidth = line.endWidth = 0.012f;
  line.startColor = Color::FromHex(0xffffff, 0.95f);
  line.endColor = Color::FromHex(kCoral, 0.9f);
  return line;
}

// The host object is returned beside its effects because BuildWorld hangs the coin chime on it.
struct DemoBursts {
  GameObject* fx = nullptr;
  ParticleEffect* coins = nullptr;
  ParticleEffect* confetti = nullptr;
};

// The coin burst over the tray and the confetti over the room.
DemoBursts DemoEffects() {
  GameObject& fx = GameObject::Create("Effects");
  fx.transform().set_position({0.15f, 1.0f, -0.85f});
  ParticleEffect& coins = fx.AddComponent<ParticleEffect>(ParticleKind::CoinBurst);
  // Held back until a click calls Play; the confetti below likewise waits for the end of the step
  // routine.
  coins.playOnAwake = false;
  GameObject& confettiGo = GameObject::Create("Confetti");
  confettiGo.transform().set_position({0, 2.6f, 0});
  ParticleEffect& confetti = confettiGo.AddComponent<ParticleEffect>(ParticleKind::Confetti);
  confetti.playOnAwake = false;
  return {&fx, &coins, &confetti};
}

// The order of the calls follows the shared materials: skin goes from the patient to the canal,
// gold from the tray to the tool, and wax from the canal to the lump. The director is wired last,
// once the objects exist.
void BuildWorld(DemoDirector& director) {
  DemoLighting();
  DemoRoom();
  const MaterialPtr skin = DemoPatient();
  const MaterialPtr gold = DemoTray();
  const DemoCanal canal = DemoEarCanal(skin);
  const DemoLaser laser = DemoLaserTool(gold);
  GameObject& waxLump = DemoWaxLump(canal.wax);
  LineRenderer& line = DemoAimLine();
  const DemoBursts bursts = DemoEffects();

  director.tool = &laser.tool->transform();
  director.toolLight = canal.toolLight;
  director.target = &waxLump.transform();
  director.aimLine = &line;
  director.sparks = laser.sparks;
  director.smoke = laser.smoke;
  director.coinBurst = bursts.coins;
  director.confetti = bursts.confetti;
  // The hum loops because the director holds it for the two seconds the laser is on; the chime
  // below is played once for a click.
  director.laserHum = &AddSound(*laser.tool, "Laser", 1.0f, true);
  director.coinChime = &AddSound(*bursts.fx, "Coin", 0.6f);
}

// Top bar: title, stage, coins, the clean-up gauge and a round timer.
void DemoTopBar(DemoDirector& director, Transform& root) {
  // Stretched across the top with 16 units free at each side. With a centred pivot the bar reaches
  // from 12 to 160 units below the safe area's top edge.
  RectTransform& bar = Ui("TopBar", root, {0, 1}, {1, 1}, {0, -86}, {-32, 148});
  AddImage(bar, kCream, "rounded", 0.94f).cornerRadius = 26;
  RectTransform& title = Ui("Title", bar.transform(), {0, 1}, {1, 1}, {0, -34}, {-40, 44});
  AddText(title, "Velmora Ear Clinic", 32, kDeepTeal, true);
  RectTransform& step = Ui("Step", bar.transform(), {0, 1}, {1, 1}, {22, -70}, {-40, 30});
  director.stepText = &AddText(step, "Step\u00a01 of\u00a03", 21, kTeal, false, TextAnchor::MiddleLeft);
  RectTransform& coinIcon = Ui("CoinIcon", bar.transform(), {1, 1}, {1, 1}, {-118, -70}, {30, 30});
  AddImage(coinIcon, kGold, "coin");
  RectTransform& coinCount = Ui("Coins", bar.transform(), {1, 1}, {1, 1}, {-58, -70}, {80, 32});
  director.coinText = &AddText(coinCount, "120", 24, kDeepTeal, true, TextAnchor::MiddleLeft);
  // The width leaves room for the timer: in a bar 508 wide the gauge is 388 wide and, shifted left
  // by 22, ends at 426, while the timer begins at 448.
  RectTransform& gaugeBack = Ui("Gauge", bar.transform(), {0, 0}, {1, 0}, {-22, 26}, {-120, 18});
  AddImage(gaugeBack, 0xdfe9e6, "rounded").cornerRadius = 9;
  // The fill covers the whole back and keeps that size; progress is shown through its fillAmount,
  // not by resizing it.
  RectTransform& gaugeFill = Ui("Fill", gaugeBack.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& fill = AddImage(gaugeFill, kMint, "rounded");
  fill.cornerRadius = 9;
  fill.fillMethod = ImageFillMethod::Horizontal;
  director.progress = &fill;
  RectTransform& timerBack = Ui("Timer", bar.transform(), {1, 0}, {1, 0}, {-40, 34}, {40, 40});
  AddImage(timerBack, 0xdfe9e6, "circle");
  // Six units smaller than its back, so a rim of three units stays visible around the sweep.
  RectTransform& timerFill = Ui("Sweep", timerBack.transform(), {0, 0}, {1, 1}, {0, 0}, {-6, -6});
  Image& sweep = AddImage(timerFill, kCoral, "circle");
  sweep.fillMethod = ImageFillMethod::Radial360;
  sweep.fillOrigin = 2;
  director.timer = &sweep;
}

// Tool tray at the bottom: round slots, the current one ringed.
void DemoToolTray(Transform& root) {
  // Icons and colours are matched by index, and the loop count must equal the length of both
  // arrays.
  const char* icons[] = {"check", "star", "heart", "cross"};
  const unsigned colours[] = {kMint, kGold, kCoral, kLilac};
  for (int i = 0; i < 4; ++i) {
    // The slots are centred at -135, -45, 45 and 135, evenly about the middle. At 70 wide and 90
    // apart they leave gaps of 20; a different number of slots needs a new starting offset.
    RectTransform& slot = Ui(std::string("Slot") + icons[i], root, {0.5f, 0}, {0.5f, 0},
                             {-135.0f + 90.0f * static_cast<float>(i), 250}, {70, 70});
    AddImage(slot, kCream, "circle", 0.95f);
    RectTransform& icon = Ui("Icon", slot.transform(), {0, 0}, {1, 1}, {0, 0}, {-22, -22});
    AddImage(icon, colours[i], icons[i]);
    if (i == 0) {
      RectTransform& ring = Ui("Ring", slot.transform(), {0, 0}, {1, 1}, {0, 0}, {8, 8});
      AddImage(ring, kTeal, "ring").ringThickness = 0.12f;
    }
  }
}

// A hint that breathes in and out (canvas-group alpha).
void DemoHint(DemoDirector& director, Transform& root) {
  RectTransform& hint = Ui("Hint", root, {0, 0}, {1, 0}, {0, 178}, {-60, 64});
  // The group sits on the panel's own object, so one alpha fades the background and the text below
  // it together.
  director.hint = &hint.gameObject().AddComponent<CanvasGroup>();
  // Half of the panel's height of 64, which rounds the ends fully; the button does the same with
  // 48 of 96.
  AddImage(hint, kDeepTeal, "rounded", 0.78f).cornerRadius = 32;
  RectTransform& hintText = Ui("Text", hint.transform(), {0, 0}, {1, 1}, {0, 0}, {-30, 0});
  Text& ht = AddText(hintText, "Drag the tool gently into the ear", 22, 0xffffff);
  ht.raycastTarget = false;
}

// The button: coral, rounded, and it answers a tap with coins.
void DemoButton(DemoDirector& director, Transform& root) {
  RectTransform& button = Ui("StartButton", root, {0.5f, 0}, {0.5f, 0}, {0, 86}, {330, 96});
  AddImage(button, kCoral, "rounded").cornerRadius = 48;
  Button& b = button.gameObject().AddComponent<Button>();
  // Connects the button to the director's OnClick, so the director must exist before the UI is
  // built.
  b.onClick.AddListener(WeakCall(&director, &DemoDirector::OnClick));
  RectTransform& label = Ui("Label", button.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Text& lt = AddText(label, "Collect coins", 32, 0xffffff, true);
  // The label covers the whole button, so it is taken out of hit testing to let taps reach the
  // button beneath it.
  lt.raycastTarget = false;
  lt.outline = true;
  lt.outlineColor = Color::FromHex(0xc8624f, 0.6f);
  director.button = &button;
}

void BuildUi(DemoDirector& director) {
  RectTransform& canvasRt = RectTransform::Create("Canvas");
  Canvas& canvas = canvasRt.gameObject().AddComponent<Canvas>();
  // The offsets and sizes in the HUD builders are written for this portrait layout; changing it
  // rescales or shifts them all.
  canvas.referenceResolution = {540, 960};
  // The HUD panels hang from this layer and not from the canvas, so insets for notches or rounded
  // corners apply to them together.
  RectTransform& safe = RectTransform::Create("SafeArea", &canvasRt.transform());
  safe.Stretch();
  safe.gameObject().AddComponent<SafeArea>();
  Transform& root = safe.transform();
  DemoTopBar(director, root);
  DemoToolTray(root);
  DemoHint(director, root);
  DemoButton(director, root);
}

}  // namespace

// Nothing is built here: the builder runs when the scene is made. It captures the options by
// value, because the parameter is gone by then.
void RegisterDemoScene(Engine& engine, DemoOptions options) {
  engine.scenes().Register(kDemoSceneName, [options](Scene&) {
    GameObject& root = GameObject::Create("Demo");
    // The director is created before the world and the UI, since both builders write their
    // references into it.
    DemoDirector& director = root.AddComponent<DemoDirector>();
    director.options = options;
    BuildWorld(director);
    BuildUi(director);
    Log::Info("demo: scene built");
  });
}

}  // namespace velmora_app
