#include "platform/desktop/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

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

SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
  if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
}

bool SceneRenderer::Init(std::string* error) {
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!sprite_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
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
  for (engine::Camera* c : frame.cameras)
    if (c->CompareTag("MainCamera")) camera = c;
  if (!camera && !frame.cameras.empty()) camera = frame.cameras.back();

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
  viewProj_ = camera->projectionMatrix() * view;
  Vector3 cameraPos = camera->transform().position();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Triangles are clockwise seen from the front, and stay so on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Opaque surfaces replace what is there: no blending (it costs a read
  // of every pixel on software renderers).
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  lit_.Use();
  GlProgram::Set(lit_.Location("uViewProj"), viewProj_);
  GlProgram::Set(lit_.Location("uCameraPos"), cameraPos);
  SetLighting(frame, cameraPos);
  SetFog(lit_, frame, true);
  DrawMeshes(frame, view, frameNumber, /*opaque=*/true);
  // The sky after the opaque meshes: only the pixels they left get shaded.
  if (camera->clearFlags == engine::CameraClearFlags::Skybox) {
    DrawSky(frame, viewProj_);
    lit_.Use();
  }
  glEnable(GL_BLEND);
  DrawMeshes(frame, view, frameNumber, /*opaque=*/false);

  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  sprite_.Use();
  GlProgram::Set(sprite_.Location("uViewProj"), viewProj_);
  GlProgram::Set(sprite_.Location("uCameraPos"), cameraPos);
  SetFog(sprite_, frame, false);
  DrawLines(frame, cameraPos);
  DrawParticles(frame, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  meshes_.Collect(frameNumber);
}

void SceneRenderer::DrawSky(const engine::RenderFrame& frame, const Matrix4x4& viewProj) {
  const engine::RenderSettings* s = frame.settings;
  Color top{0.45f, 0.62f, 0.86f, 1}, horizon{0.80f, 0.86f, 0.92f, 1}, bottom{0.36f, 0.34f, 0.32f, 1};
  if (s) {
    top = s->skyboxTopColor;
    horizon = s->skyboxHorizonColor;
    bottom = s->skyboxBottomColor;
    if (s->skybox) {
      const Color& t = s->skybox->color;
      top = {top.r * t.r, top.g * t.g, top.b * t.b, 1};
      horizon = {horizon.r * t.r, horizon.g * t.g, horizon.b * t.b, 1};
      bottom = {bottom.r * t.r, bottom.g * t.g, bottom.b * t.b, 1};
    }
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  GlProgram::Set(sky_.Location("uInvViewProj"), glm::inverse(viewProj));
  GlProgram::Set(sky_.Location("uTop"), Rgb(top));
  GlProgram::Set(sky_.Location("uHorizon"), Rgb(horizon));
  GlProgram::Set(sky_.Location("uBottom"), Rgb(bottom));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::SetFog(GlProgram& program, const engine::RenderFrame& frame, bool) {
  const engine::RenderSettings* s = frame.settings;
  GlProgram::Set(program.Location("uFogMode"), FogModeIndex(s));
  if (!s) return;
  GlProgram::Set(program.Location("uFogColor"), Rgb(s->fogColor));
  GlProgram::Set(program.Location("uFogStart"), s->fogStartDistance);
  GlProgram::Set(program.Location("uFogEnd"), s->fogEndDistance);
  GlProgram::Set(program.Location("uFogDensity"), s->fogDensity);
}

void SceneRenderer::SetLighting(const engine::RenderFrame& frame, const Vector3& cameraPos) {
  const engine::RenderSettings* s = frame.settings;
  Color sky{0.3f, 0.3f, 0.3f, 1}, equator = sky, ground = sky;
  int mode = 0;
  if (s) {
    float k = s->ambientIntensity;
    auto scaled = [k](const Color& c) { return Color{c.r * k, c.g * k, c.b * k, 1}; };
    switch (s->ambientMode) {
      case engine::AmbientMode::Flat: sky = equator = ground = scaled(s->ambientLight); break;
      case engine::AmbientMode::Trilight:
        mode = 1;
        sky = scaled(s->ambientSkyColor);
        equator = scaled(s->ambientEquatorColor);
        ground = scaled(s->ambientGroundColor);
        break;
      case engine::AmbientMode::Skybox:
        mode = 1;
        sky = scaled(s->skyAmbientTop());
        equator = scaled(s->skyAmbientEquator());
        ground = scaled(s->skyAmbientBottom());
        break;
    }
  }
  GlProgram::Set(lit_.Location("uAmbientMode"), mode);
  GlProgram::Set(lit_.Location("uAmbientSky"), Rgb(sky));
  GlProgram::Set(lit_.Location("uAmbientEquator"), Rgb(equator));
  GlProgram::Set(lit_.Location("uAmbientGround"), Rgb(ground));

  Vector3 dirDir[2], dirColor[2], pointPos[4], pointColor[4], spotDir[4];
  float pointRange[4], spotCos[4];
  int dirs = 0, points = 0;
  for (const engine::Light* light : frame.lights) {
    Color c = light->finalColor();
    if (light->type == engine::LightType::Directional) {
      if (dirs == 2) continue;
      dirDir[dirs] = light->transform().forward();
      dirColor[dirs++] = Rgb(c);
    } else {
      if (points == 4) continue;
      pointPos[points] = light->transform().position();
      pointColor[points] = Rgb(c);
      pointRange[points] = std::max(0.01f, light->range);
      spotDir[points] = light->transform().forward();
      spotCos[points] =
          light->type == engine::LightType::Spot ? std::cos(light->spotAngle * 0.5f * engine::math::kDeg2Rad) : -2.0f;
      ++points;
    }
  }
  (void)cameraPos;
  GlProgram::Set(lit_.Location("uDirCount"), dirs);
  GlProgram::Set(lit_.Location("uPointCount"), points);
  if (dirs) {
    glUniform3fv(lit_.Location("uDirDirection"), dirs, &dirDir[0].x);
    glUniform3fv(lit_.Location("uDirColor"), dirs, &dirColor[0].x);
  }
  if (points) {
    glUniform3fv(lit_.Location("uPointPosition"), points, &pointPos[0].x);
    glUniform3fv(lit_.Location("uPointColor"), points, &pointColor[0].x);
    glUniform1fv(lit_.Location("uPointRange"), points, pointRange);
    glUniform3fv(lit_.Location("uPointSpotDir"), points, &spotDir[0].x);
    glUniform1fv(lit_.Location("uPointSpotCos"), points, spotCos);
  }
}

void SceneRenderer::DrawMeshes(const engine::RenderFrame& frame, const Matrix4x4& view, long long frameNumber,
                               bool opaque) {
  const GLint uModel = lit_.Location("uModel"), uNormal = lit_.Location("uNormalMatrix");
  const GLint uColor = lit_.Location("uColor"), uEmission = lit_.Location("uEmission");
  const GLint uSmooth = lit_.Location("uSmoothness"), uMetal = lit_.Location("uMetallic");
  const GLint uPattern = lit_.Location("uPattern"), uPatternColor = lit_.Location("uPatternColor");
  const GLint uPatternScale = lit_.Location("uPatternScale"), uTwoSided = lit_.Location("uTwoSided");
  static const engine::Material kDefault("Default", Color(0.8f, 0.8f, 0.8f, 1));

  auto drawOne = [&](const engine::MeshDraw& d) {
    engine::MaterialPtr shared = d.renderer->sharedMaterial();
    const engine::Material& m = shared ? *shared : kDefault;
    const GpuMeshCache::Entry* gpu = meshes_.Get(d.renderer->mesh, frameNumber);
    if (!gpu || m.color.a <= 0.001f) return;
    bool twoSided = m.doubleSided || d.transparent;
    if (twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    GlProgram::Set(uTwoSided, twoSided ? 1 : 0);
    GlProgram::Set(uModel, d.localToWorld);
    GlProgram::Set(uNormal, glm::mat3(glm::transpose(glm::inverse(d.localToWorld))));
    Color c = m.color;
    if (!d.transparent) c.a = 1;
    GlProgram::Set(uColor, c);
    GlProgram::Set(uEmission, m.emissionColor);
    GlProgram::Set(uSmooth, m.smoothness);
    GlProgram::Set(uMetal, m.metallic);
    GlProgram::Set(uPattern, static_cast<int>(m.pattern));
    GlProgram::Set(uPatternColor, m.patternColor);
    GlProgram::Set(uPatternScale, m.patternScale);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  };

  // Opaque first (sortingOrder > 0 ones after the rest), then transparent
  // ones back to front without depth writes.
  auto depthOf = [&](size_t i) {
    Vector3 p = Vector3(frame.meshes[i].localToWorld[3]);
    return (view * engine::Vector4(p, 1)).z;
  };
  if (opaque) {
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
    for (size_t i : opaqueOrder_) drawOne(frame.meshes[i]);
    return;
  }
  std::stable_sort(transparentOrder_.begin(), transparentOrder_.end(), [&](size_t a, size_t b) {
    int oa = frame.meshes[a].renderer->sortingOrder, ob = frame.meshes[b].renderer->sortingOrder;
    if (oa != ob) return oa < ob;
    return depthOf(a) > depthOf(b);
  });
  glDepthMask(GL_FALSE);
  for (size_t i : transparentOrder_) {
    glDepthMask(frame.meshes[i].transparent ? GL_FALSE : GL_TRUE);
    drawOne(frame.meshes[i]);
  }
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawLines(const engine::RenderFrame& frame, const Vector3& cameraPos) {
  for (const engine::LineRenderer* line : frame.lines) {
    Color tint = line->material ? line->material->color : Color::White();
    for (const auto& seg : line->DrawnSegments()) {
      Vector3 dir = seg.to - seg.from;
      if (engine::math::SqrMagnitude(dir) < 1e-12f) continue;
      Vector3 toEye = cameraPos - (seg.from + seg.to) * 0.5f;
      Vector3 side = glm::cross(dir, toEye);
      float len = glm::length(side);
      side = len > 1e-9f ? side / len : Vector3(0, 1, 0);
      float w0 = line->WidthAt(seg.fromT) * 0.5f, w1 = line->WidthAt(seg.toT) * 0.5f;
      Color c0 = line->ColorAt(seg.fromT), c1 = line->ColorAt(seg.toT);
      auto v = [&](const Vector3& p, float u, const Color& c) {
        sprites_.push_back({p.x, p.y, p.z, u, 0.5f, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
      };
      Vector3 a0 = seg.from - side * w0, a1 = seg.from + side * w0;
      Vector3 b0 = seg.to - side * w1, b1 = seg.to + side * w1;
      v(a0, 0.5f, c0), v(a1, 0.5f, c0), v(b1, 0.5f, c1);
      v(a0, 0.5f, c0), v(b1, 0.5f, c1), v(b0, 0.5f, c1);
    }
  }
  FlushSprites(0);
}

void SceneRenderer::DrawParticles(const engine::RenderFrame& frame, const Matrix4x4& view) {
  // Billboard axes: the camera's right and up in world space.
  Matrix4x4 camToWorld = glm::inverse(view);
  Vector3 right = glm::normalize(Vector3(camToWorld[0])), up = glm::normalize(Vector3(camToWorld[1]));
  for (const engine::ParticleEffect* effect : frame.particles) {
    Matrix4x4 toWorld = effect->simulationToWorld();
    for (const engine::Particle& p : effect->particles()) {
      Vector3 center = Vector3(toWorld * engine::Vector4(p.position, 1));
      float half = p.size * 0.5f;
      float a = p.rotation * engine::math::kDeg2Rad;
      Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
      Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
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
    FlushSprites(ShapeFor(effect->kind));
  }
}

void SceneRenderer::FlushSprites(int shape) {
  if (sprites_.empty()) return;
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  size_t bytes = sprites_.size() * sizeof(SpriteVertex);
  if (bytes > spriteCapacity_) {
    spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites_.data());
  GlProgram::Set(sprite_.Location("uShape"), shape);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
  sprites_.clear();
}

}  // namespace platform::desktop
