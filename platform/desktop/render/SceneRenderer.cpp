/*
 * Draws a gathered frame through one camera: opaque meshes, the sky where they left gaps,
 * transparent meshes, then lines and particles as blended triangles. Init must succeed before
 * Draw. SetLighting stores the frame's ambient and lights and marks the lit programs as not set,
 * and UseLit uploads those values to a program when it is first used in the frame. DrawMeshes must
 * run with opaque true first, because that pass also fills the list for the second. Lines and
 * particles collect vertices in sprites_, which FlushSprites uploads, draws and empties.
 */
#include "platform/desktop/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "platform/desktop/render/Shaders.h"

namespace platform::desktop {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Null settings and fog switched off both give 0, the value for no fog.
int FogModeIndex(const engine::RenderSettings* s) {
  if (!s || !s->fog) return 0;
  switch (s->fogMode) {
    case engine::FogMode::Linear: return 1;
    case engine::FogMode::Exponential: return 2;
    case engine::FogMode::ExponentialSquared: return 3;
  }
  return 0;
}

// The soft shape each kind of particle is drawn with (see the sprite shader).
int ShapeFor(engine::ParticleKind kind) {
  switch (kind) {
    case engine::ParticleKind::Confetti: return 2;
    case engine::ParticleKind::Debris: return 2;
    case engine::ParticleKind::CoinBurst: return 3;
    case engine::ParticleKind::Shine: return 4;
    case engine::ParticleKind::Sparks: return 5;
    case engine::ParticleKind::Smoke:
    case engine::ParticleKind::Blood:
    case engine::ParticleKind::Spray:
    case engine::ParticleKind::Water:
    case engine::ParticleKind::Dust:
    case engine::ParticleKind::Custom: return 1;
  }
  return 1;
}

}  // namespace

// The context that made these objects must still be current here.
SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
  if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
}

bool SceneRenderer::BuildLitPrograms(std::string* error) {
  for (int variant = 0; variant < kLitVariants; ++variant) {
    LitProgram& lit = lit_[variant];
    // Index 1 is the patterned program and index 0 the plain one; DrawMesh chooses by the same
    // numbers.
    const std::string vertex = shaders::LitVertexSource(variant == 1);
    const std::string fragment = shaders::LitFragmentSource(variant == 1);
    if (!lit.program.Build(variant == 1 ? "lit-patterned" : "lit", vertex.c_str(), fragment.c_str(), error))
      return false;
    // A uniform the linked program does not use gives location -1, and GL ignores writes to -1, so
    // the variants can share one table. For an array, the bare name gives the location of its
    // first element.
    auto at = [&lit](const char* uniform) { return lit.program.Location(uniform); };
    lit.at = {.viewProj = at("uViewProj"),
              .cameraPos = at("uCameraPos"),
              .model = at("uModel"),
              .normal = at("uNormalMatrix"),
              .color = at("uColor"),
              .emission = at("uEmission"),
              .smoothness = at("uSmoothness"),
              .metallic = at("uMetallic"),
              .pattern = at("uPattern"),
              .patternColor = at("uPatternColor"),
              .patternScale = at("uPatternScale"),
              .twoSided = at("uTwoSided"),
              .ambientMode = at("uAmbientMode"),
              .ambientSky = at("uAmbientSky"),
              .ambientEquator = at("uAmbientEquator"),
              .ambientGround = at("uAmbientGround"),
              .dirCount = at("uDirCount"),
              .dirDirection = at("uDirDirection"),
              .dirColor = at("uDirColor"),
              .pointCount = at("uPointCount"),
              .pointPosition = at("uPointPosition"),
              .pointColor = at("uPointColor"),
              .pointRange = at("uPointRange"),
              .pointSpotDir = at("uPointSpotDir"),
              .pointSpotCos = at("uPointSpotCos"),
              .fogMode = at("uFogMode"),
              .fogColor = at("uFogColor"),
              .fogStart = at("uFogStart"),
              .fogEnd = at("uFogEnd"),
              .fogDensity = at("uFogDensity")};
  }
  return true;
}

bool SceneRenderer::Init(std::string* error) {
  if (!BuildLitPrograms(error)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!sprite_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  skyInvViewProj_ = sky_.Location("uInvViewProj");
  skyTop_ = sky_.Location("uTop");
  skyHorizon_ = sky_.Location("uHorizon");
  skyBottom_ = sky_.Location("uBottom");
  spriteViewProj_ = sprite_.Location("uViewProj");
  spriteCameraPos_ = sprite_.Location("uCameraPos");
  spriteShape_ = sprite_.Location("uShape");
  spriteFog_ = {sprite_.Location("uFogMode"), sprite_.Location("uFogColor"), sprite_.Location("uFogStart"),
                sprite_.Location("uFogEnd"), sprite_.Location("uFogDensity")};
  // A core profile needs a vertex array bound even for a draw that reads no attributes, as the sky
  // does.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  // Position lies at byte 0, the uv at 12 and the colour at 20. Slot 1, the normal, stays off
  // because sprites have none.
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  // The vertex array remembers which buffer was bound at this call, so the set-up survives later
  // resizing of that buffer's storage.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::Draw(const engine::RenderFrame& frame, long long frameNumber) {
  const engine::Camera* camera = nullptr;
  // There is no break, so the last camera tagged MainCamera wins. Without one, the last camera in
  // the list is used.
  for (engine::Camera* c : frame.cameras)
    if (c->CompareTag("MainCamera")) camera = c;
  if (!camera && !frame.cameras.empty()) camera = frame.cameras.back();

  // The depth mask also governs glClear: were it off, the previous frame's depth would stay.
  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0.93f, 0.95f, 0.96f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Color bg = camera->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Matrix4x4 view = camera->worldToCameraMatrix();
  // The projection stands on the left because vectors are columns: a world point goes through the
  // view first.
  viewProj_ = camera->projectionMatrix() * view;
  cameraPos_ = camera->transform().position();

  glEnable(GL_DEPTH_TEST);
  // Equal depth passes too, so a surface drawn exactly at the far plane still shows against the
  // cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  // Triangles are clockwise seen from the front, and stay so on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Opaque surfaces replace what is there: no blending (it costs a read
  // of every pixel on software renderers).
  glDisable(GL_BLEND);
  // Source colours count as already multiplied by their alpha: 0.4 at alpha 0.5 over 0.6 gives 0.4
  // + 0.6 * 0.5 = 0.7. The function is set while blending is off and applies once it is enabled
  // below.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // This resets the per-program flags, so it must come before the first mesh. The camera values
  // above must be ready by then as well, as they are uploaded with the lights.
  SetLighting(frame);
  DrawMeshes(frame, view, frameNumber, /*opaque=*/true);
  // The sky after the opaque meshes: only the pixels they left get shaded.
  if (camera->clearFlags == engine::CameraClearFlags::Skybox) {
    DrawSky(frame, viewProj_);
    // The sky bound its own program. Without this reset UseLit could take the lit program as still
    // bound, and mesh uniforms would go to the wrong one.
    currentLit_ = -1;
  }
  // DrawSky leaves blending off, so it is enabled after the sky.
  glEnable(GL_BLEND);
  DrawMeshes(frame, view, frameNumber, /*opaque=*/false);

  // Ribbons and billboards may face either way, so culling is off. The depth test stays on, so
  // meshes still hide them, but without depth writes they do not hide one another.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  sprite_.Use();
  currentLit_ = -1;
  GlProgram::Set(spriteViewProj_, viewProj_);
  GlProgram::Set(spriteCameraPos_, cameraPos_);
  // Fog is uploaded separately here because uniforms belong to a single program.
  SetFog(spriteFog_, frame.settings);
  DrawLines(frame, cameraPos_);
  DrawParticles(frame, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  // Collecting at the end means no entry is freed between its lookup and its draw.
  meshes_.Collect(frameNumber);
}

void SceneRenderer::DrawSky(const engine::RenderFrame& frame, const Matrix4x4& viewProj) {
  const engine::RenderSettings* s = frame.settings;
  // These colours serve a frame without render settings.
  Color top{0.45f, 0.62f, 0.86f, 1}, horizon{0.80f, 0.86f, 0.92f, 1}, bottom{0.36f, 0.34f, 0.32f, 1};
  if (s) {
    top = s->skyboxTopColor;
    horizon = s->skyboxHorizonColor;
    bottom = s->skyboxBottomColor;
    if (s->skybox) {
      // The skybox material only tints: a top red of 0.5 with a material red of 0.8 gives 0.4.
      const Color& t = s->skybox->color;
      top = {top.r * t.r, top.g * t.g, top.b * t.b, 1};
      horizon = {horizon.r * t.r, horizon.g * t.g, horizon.b * t.b, 1};
      bottom = {bottom.r * t.r, bottom.g * t.g, bottom.b * t.b, 1};
    }
  }
  // The sky writes no depth, so transparent meshes drawn later are tested against the opaque
  // meshes alone.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  // The inverse takes clip space positions back to world space.
  GlProgram::Set(skyInvViewProj_, glm::inverse(viewProj));
  GlProgram::Set(skyTop_, Rgb(top));
  GlProgram::Set(skyHorizon_, Rgb(horizon));
  GlProgram::Set(skyBottom_, Rgb(bottom));
  glBindVertexArray(emptyVao_);
  // No buffer feeds this draw: a single triangle is drawn with only its vertex numbers as input.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Uniform writes go to the program in use, so the caller must bind the one these locations came
// from. With null settings only the mode is written, since no fog needs no other values.
void SceneRenderer::SetFog(const FogLocations& at, const engine::RenderSettings* s) {
  GlProgram::Set(at.mode, FogModeIndex(s));
  if (!s) return;
  GlProgram::Set(at.color, Rgb(s->fogColor));
  GlProgram::Set(at.start, s->fogStartDistance);
  GlProgram::Set(at.end, s->fogEndDistance);
  GlProgram::Set(at.density, s->fogDensity);
}

// ---- Lighting: the frame's ambient and lights, then each program's copy ----

SceneRenderer::Ambient SceneRenderer::AmbientOf(const engine::RenderSettings* s) {
  Ambient a;
  if (!s) return a;
  const float k = s->ambientIntensity;
  // Intensity is multiplied in here, so the shader gets finished colours: 0.5 at intensity 0.8
  // becomes 0.4.
  auto scaled = [k](const Color& c) { return Vector3(c.r * k, c.g * k, c.b * k); };
  switch (s->ambientMode) {
    // Flat puts one colour in all three bands and leaves the mode at its initial value.
    case engine::AmbientMode::Flat: a.sky = a.equator = a.ground = scaled(s->ambientLight); break;
    case engine::AmbientMode::Trilight:
      a.mode = 1;
      a.sky = scaled(s->ambientSkyColor);
      a.equator = scaled(s->ambientEquatorColor);
      a.ground = scaled(s->ambientGroundColor);
      break;
    // Skybox shares mode 1 with Trilight and differs only in where the three colours come from.
    case engine::AmbientMode::Skybox:
      a.mode = 1;
      a.sky = scaled(s->skyAmbientTop());
      a.equator = scaled(s->skyAmbientEquator());
      a.ground = scaled(s->skyAmbientBottom());
      break;
  }
  return a;
}

// Sorts the lights into fixed arrays, directional ones apart from point and spot lights. Lights
// beyond a limit are dropped in list order, so earlier ones take precedence.
SceneRenderer::LightSet SceneRenderer::GatherLights(const std::vector<engine::Light*>& lights) {
  LightSet set;
  for (const engine::Light* light : lights) {
    const Vector3 color = Rgb(light->finalColor());
    if (light->type == engine::LightType::Directional) {
      // This skips the light instead of ending the loop, because later point or spot lights may
      // still fit.
      if (set.dirs == LightSet::kMaxDirectional) continue;
      set.dirDirection[set.dirs] = light->transform().forward();
      set.dirColor[set.dirs++] = color;
      continue;
    }
    if (set.points == LightSet::kMaxPoint) continue;
    const int i = set.points++;
    set.pointPosition[i] = light->transform().position();
    set.pointColor[i] = color;
    // A range of zero or less is raised to 0.01, so the shader does not receive a zero range.
    set.pointRange[i] = std::max(0.01f, light->range);
    // Point lights store a direction as well, which keeps the arrays in step. A spotAngle of 60 is
    // halved to 30 degrees and stored as a cosine of about 0.866; no cosine can equal the -2 used
    // as the mark.
    set.spotDirection[i] = light->transform().forward();
    // Below -1 marks a point light (no cone).
    set.spotCos[i] =
        light->type == engine::LightType::Spot ? std::cos(light->spotAngle * 0.5f * engine::math::kDeg2Rad) : -2.0f;
  }
  return set;
}

void SceneRenderer::SetLighting(const engine::RenderFrame& frame) {
  settings_ = frame.settings;
  ambient_ = AmbientOf(frame.settings);
  lights_ = GatherLights(frame.lights);
  // Each program holds its own uniform values, so each needs a fresh upload this frame, but only
  // if a mesh uses it.
  for (LitProgram& lit : lit_) lit.frameSet = false;
  currentLit_ = -1;
}

// The program must already be in use, which UseLit sees to.
void SceneRenderer::UploadFrameUniforms(const LitProgram& lit) const {
  const LitLocations& at = lit.at;
  GlProgram::Set(at.viewProj, viewProj_);
  GlProgram::Set(at.cameraPos, cameraPos_);
  GlProgram::Set(at.ambientMode, ambient_.mode);
  GlProgram::Set(at.ambientSky, ambient_.sky);
  GlProgram::Set(at.ambientEquator, ambient_.equator);
  GlProgram::Set(at.ambientGround, ambient_.ground);
  const LightSet& l = lights_;
  // The counts are sent even when zero; otherwise the program would keep the number of lights from
  // an earlier frame.
  GlProgram::Set(at.dirCount, l.dirs);
  GlProgram::Set(at.pointCount, l.points);
  if (l.dirs) {
    // The address of the first x serves as a plain float array, which relies on Vector3 being
    // three packed floats.
    glUniform3fv(at.dirDirection, l.dirs, &l.dirDirection[0].x);
    glUniform3fv(at.dirColor, l.dirs, &l.dirColor[0].x);
  }
  if (l.points) {
    glUniform3fv(at.pointPosition, l.points, &l.pointPosition[0].x);
    glUniform3fv(at.pointColor, l.points, &l.pointColor[0].x);
    glUniform1fv(at.pointRange, l.points, l.pointRange);
    glUniform3fv(at.pointSpotDir, l.points, &l.spotDirection[0].x);
    glUniform1fv(at.pointSpotCos, l.points, l.spotCos);
  }
  SetFog({at.fogMode, at.fogColor, at.fogStart, at.fogEnd, at.fogDensity}, settings_);
}

void SceneRenderer::UseLit(int variant) {
  // Consecutive meshes of one variant skip the program switch. This holds only if code that binds
  // another program sets currentLit_ to -1.
  if (variant == currentLit_) return;
  LitProgram& lit = lit_[variant];
  lit.program.Use();
  currentLit_ = variant;
  // The upload must follow Use, since it writes to the bound program.
  if (!lit.frameSet) {
    UploadFrameUniforms(lit);
    lit.frameSet = true;
  }
}

// ---- Meshes ----

void SceneRenderer::DrawMesh(const engine::MeshDraw& d, long long frameNumber) {
  // Stands in for the material of a renderer that has none.
  static const engine::Material kDefaultSurface("Default", Color(0.8f, 0.8f, 0.8f, 1));
  // Holding the pointer keeps the material alive while m refers to it.
  engine::MaterialPtr shared = d.renderer->sharedMaterial();
  const engine::Material& m = shared ? *shared : kDefaultSurface;
  const GpuMeshCache::Entry* gpu = meshes_.Get(d.renderer->mesh, frameNumber);
  // Get runs before this check, so a fully faded mesh still counts as used and stays uploaded.
  // Alpha this low skips the draw for opaque meshes too.
  if (!gpu || m.color.a <= 0.001f) return;
  const bool patterned = m.pattern != engine::MaterialPattern::None;
  UseLit(patterned ? 1 : 0);
  const LitLocations& at = lit_[patterned ? 1 : 0].at;
  // Transparent meshes show their back faces, so they are drawn without culling whatever the
  // material says.
  const bool twoSided = m.doubleSided || d.transparent;
  if (twoSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  GlProgram::Set(at.twoSided, twoSided ? 1 : 0);
  GlProgram::Set(at.model, d.localToWorld);
  // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
  // multiplies a normal's x by 0.5.
  GlProgram::Set(at.normal, glm::mat3(glm::transpose(glm::inverse(d.localToWorld))));
  Color c = m.color;
  // Opaque meshes with a positive sortingOrder are drawn while blending is on, so an alpha below 1
  // would let the background through.
  if (!d.transparent) c.a = 1;
  GlProgram::Set(at.color, c);
  GlProgram::Set(at.emission, m.emissionColor);
  GlProgram::Set(at.smoothness, m.smoothness);
  GlProgram::Set(at.metallic, m.metallic);
  if (patterned) {
    GlProgram::Set(at.pattern, static_cast<int>(m.pattern));
    GlProgram::Set(at.patternColor, m.patternColor);
    GlProgram::Set(at.patternScale, m.patternScale);
  }
  glBindVertexArray(gpu->vao);
  // The null pointer means offset 0 in the index buffer recorded by the vertex array.
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawMeshes(const engine::RenderFrame& frame, const Matrix4x4& view, long long frameNumber,
                               bool opaque) {
  // Opaque first (sortingOrder > 0 ones after the rest), then transparent
  // ones back to front without depth writes.
  auto depthOf = [&](size_t i) {
    // Column 3 is the translation, so a mesh is sorted as a whole by its origin, not by its
    // nearest triangle.
    Vector3 p = Vector3(frame.meshes[i].localToWorld[3]);
    return (view * engine::Vector4(p, 1)).z;
  };
  if (opaque) {
    // The lists are members, so their storage is reused between frames. They hold indices into
    // frame.meshes and are valid for this frame only.
    transparentOrder_.clear();
    opaqueOrder_.clear();
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
      const auto& d = frame.meshes[i];
      if (d.transparent || d.renderer->sortingOrder > 0) {
        transparentOrder_.push_back(i);
      } else {
        opaqueOrder_.push_back(i);
      }
    }
    // Near to far, so hidden pixels fail the depth test before shading.
    std::stable_sort(opaqueOrder_.begin(), opaqueOrder_.end(),
                     [&](size_t a, size_t b) { return depthOf(a) < depthOf(b); });
    for (size_t i : opaqueOrder_) DrawMesh(frame.meshes[i], frameNumber);
    return;
  }
  // Sorting order decides first, so order 0 is drawn before order 1 at any distance. Within one
  // order the farther mesh goes first, and the stable sort keeps list order for equal depths.
  std::stable_sort(transparentOrder_.begin(), transparentOrder_.end(), [&](size_t a, size_t b) {
    int oa = frame.meshes[a].renderer->sortingOrder, ob = frame.meshes[b].renderer->sortingOrder;
    if (oa != ob) return oa < ob;
    return depthOf(a) > depthOf(b);
  });
  glDepthMask(GL_FALSE);
  for (size_t i : transparentOrder_) {
    // This list also holds opaque meshes with a positive sortingOrder, and those still write
    // depth.
    glDepthMask(frame.meshes[i].transparent ? GL_FALSE : GL_TRUE);
    DrawMesh(frame.meshes[i], frameNumber);
  }
  glDepthMask(GL_TRUE);
}

// Turns each segment into a flat ribbon that faces the camera. The vertices of all lines are
// gathered first and go out in one draw.
void SceneRenderer::DrawLines(const engine::RenderFrame& frame, const Vector3& cameraPos) {
  for (const engine::LineRenderer* line : frame.lines) {
    Color tint = line->material ? line->material->color : Color::White();
    for (const auto& seg : line->DrawnSegments()) {
      Vector3 dir = seg.to - seg.from;
      // A segment shorter than about 1e-6 has no usable direction.
      if (engine::math::SqrMagnitude(dir) < 1e-12f) continue;
      Vector3 toEye = cameraPos - (seg.from + seg.to) * 0.5f;
      // The cross product is perpendicular to both the segment and the line to the eye, so the
      // ribbon shows its full width.
      Vector3 side = glm::cross(dir, toEye);
      float len = glm::length(side);
      // Seen end on, the cross product vanishes and dividing by its length would fail, so world up
      // is used.
      side = len > 1e-9f ? side / len : Vector3(0, 1, 0);
      // Widths are halved because the edges lie on both sides: a width of 0.2 puts each edge 0.1
      // from the centre.
      float w0 = line->WidthAt(seg.fromT) * 0.5f, w1 = line->WidthAt(seg.toT) * 0.5f;
      Color c0 = line->ColorAt(seg.fromT), c1 = line->ColorAt(seg.toT);
      auto v = [&](const Vector3& p, float u, const Color& c) {
        sprites_.push_back({p.x, p.y, p.z, u, 0.5f, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
      };
      Vector3 a0 = seg.from - side * w0, a1 = seg.from + side * w0;
      Vector3 b0 = seg.to - side * w1, b1 = seg.to + side * w1;
      // Two triangles share the diagonal from a0 to b1. The uv is 0.5, 0.5 at each corner, so it
      // stays constant across the ribbon.
      v(a0, 0.5f, c0), v(a1, 0.5f, c0), v(b1, 0.5f, c1);
      v(a0, 0.5f, c0), v(b1, 0.5f, c1), v(b0, 0.5f, c1);
    }
  }
  FlushSprites(0);
}

void SceneRenderer::DrawParticles(const engine::RenderFrame& frame, const Matrix4x4& view) {
  // Billboard axes: the camera's right and up in world space.
  Matrix4x4 camToWorld = glm::inverse(view);
  // Columns 0 and 1 of the inverse view are the camera's axes; normalising removes any scale.
  Vector3 right = glm::normalize(Vector3(camToWorld[0])), up = glm::normalize(Vector3(camToWorld[1]));
  for (const engine::ParticleEffect* effect : frame.particles) {
    // Particle positions are in the effect's simulation space, and this matrix takes them to the
    // world.
    Matrix4x4 toWorld = effect->simulationToWorld();
    for (const engine::Particle& p : effect->particles()) {
      Vector3 center = Vector3(toWorld * engine::Vector4(p.position, 1));
      float half = p.size * 0.5f;
      float a = p.rotation * engine::math::kDeg2Rad;
      // Both half axes turn together in the camera plane: at 90 degrees r points along up and u
      // along minus right.
      Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
      Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
      // For a size of 1, the half extents go from 0.5 and 0.5 to 1.1 and 0.225.
      if (effect->kind == engine::ParticleKind::Sparks) {
        // Streaks stretch along their motion.
        r *= 2.2f;
        u *= 0.45f;
      }
      const Color& c = p.color;
      auto v = [&](const Vector3& q, float s, float t) {
        sprites_.push_back({q.x, q.y, q.z, s, t, c.r, c.g, c.b, c.a});
      };
      v(center - r - u, 0, 0), v(center - r + u, 0, 1), v(center + r + u, 1, 1);
      v(center - r - u, 0, 0), v(center + r + u, 1, 1), v(center + r - u, 1, 0);
    }
    // The shape is one uniform for a whole draw, so each effect is flushed before the next begins.
    FlushSprites(ShapeFor(effect->kind));
  }
}

// Expects the sprite program to be in use, because it sets uShape and draws with whatever program
// is bound.
void SceneRenderer::FlushSprites(int shape) {
  if (sprites_.empty()) return;
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  size_t bytes = sprites_.size() * sizeof(SpriteVertex);
  if (bytes > spriteCapacity_) {
    // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1100 gives
    // 2000 and a need of 3000 gives 3000.
    spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
    // Null data reserves storage only; the vertices are copied in just below.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites_.data());
  GlProgram::Set(spriteShape_, shape);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
  // Emptying the list stops these vertices from being drawn again with the next shape, while the
  // vector keeps its memory.
  sprites_.clear();
}

}  // namespace platform::desktop
