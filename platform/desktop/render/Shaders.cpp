/*
 * Holds the GLSL text of the lit, sky, sprite and UI programs, and builds the lit and UI variants
 * by putting a #define line ahead of the shared text. The strings have no #version line; GLSL
 * wants that before everything else, so it has to go in front of the #define too. Vertex inputs
 * keep the same slots throughout: 0 position, 1 normal, 2 texture coordinates, 3 colour. The lit,
 * sprite and UI shaders put out premultiplied colour, so ordinary blending takes the source at
 * factor one.
 */
#include "platform/desktop/render/Shaders.h"

#include <string>

namespace platform::desktop::shaders {

// The light arrays hold 2 directional and 4 point lights, matching LightSet in SceneRenderer.h;
// the sizes must change together, and the counts must not exceed them. A point light fades as (1 -
// x²)², so at half its range it gives 0.5625 and at the range nothing; the range is a divisor and
// must be above 0. A spot with cosine 0.8 starts at its edge there and is full from 0.85 inwards.
// The step() on ndl keeps highlights off faces turned away from the light. With uTwoSided the
// normal is turned to the eye before any lighting, so back faces are lit like front ones.
const char* const kLitVertex = R"(
// Lighting is worked out per vertex (our meshes are finely divided), which
// keeps the per-pixel work small enough for software renderers.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uSmoothness;
uniform float uMetallic;
uniform vec3 uCameraPos;
uniform int uAmbientMode;  // 0 flat, 1 gradient
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uDirCount;
uniform vec3 uDirDirection[2];  // towards which the light shines
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uPointSpotDir[4];
uniform float uPointSpotCos[4];  // -2 for a point light
uniform int uFogMode;  // 0 off, 1 linear, 2 exp, 3 exp2
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
uniform int uTwoSided;
#if PATTERNED
out vec3 vLight;     // ambient + diffuse, multiplies the base colour
out vec3 vSpecular;  // added on top
out vec2 vUv;
out float vFog;      // 1 clear .. 0 all fog
#else
// A plain surface's colour is the same everywhere but for the light, so the
// whole of it is worked out here and the pixels only take it.
uniform vec4 uEmission;
uniform vec3 uFogColor;
out vec4 vColor;  // premultiplied
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 toEye = normalize(uCameraPos - world.xyz);
  if (uTwoSided == 1 && dot(n, toEye) < 0.0) n = -n;
  vec3 ambient = uAmbientSky;
  if (uAmbientMode == 1) {
    ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  }
  float shininess = exp2(10.0 * uSmoothness + 1.0);
  float specStrength = uSmoothness * 0.6;
  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
  for (int i = 0; i < uDirCount; ++i) {
    vec3 l = -normalize(uDirDirection[i]);
    float ndl = max(dot(n, l), 0.0);
    diffuse += uDirColor[i] * ndl;
    vec3 h = normalize(l + toEye);
    specular += uDirColor[i] * pow(max(dot(n, h), 0.0), shininess) * specStrength * step(0.0001, ndl);
  }
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i] - world.xyz;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float x = clamp(dist / uPointRange[i], 0.0, 1.0);
    float atten = (1.0 - x * x) * (1.0 - x * x);
    if (uPointSpotCos[i] > -1.5) {
      float c = dot(-l, normalize(uPointSpotDir[i]));
      atten *= smoothstep(uPointSpotCos[i], mix(uPointSpotCos[i], 1.0, 0.25), c);
    }
    float ndl = max(dot(n, l), 0.0);
    diffuse += uPointColor[i] * ndl * atten;
    vec3 h = normalize(l + toEye);
    specular += uPointColor[i] * pow(max(dot(n, h), 0.0), shininess) * specStrength * atten * step(0.0001, ndl);
  }
  // A soft rim so round shapes read against the background.
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
  vec3 light = (ambient + diffuse) * (1.0 - 0.5 * uMetallic) + vec3(rim);
  vec3 shine = specular * mix(vec3(1.0), uColor.rgb, uMetallic);
  float dist = length(uCameraPos - world.xyz);
  float fog = 1.0;
  if (uFogMode == 1) fog = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) fog = exp(-uFogDensity * dist);
  if (uFogMode == 3) fog = exp(-pow(uFogDensity * dist, 2.0));
#if PATTERNED
  vUv = aUv;
  vLight = light;
  vSpecular = shine;
  vFog = fog;
#else
  vec3 color = uColor.rgb * light + shine + uEmission.rgb;
  vColor = vec4(mix(uFogColor, color, fog) * uColor.a, uColor.a);
#endif
}
)";

// The lit program is built twice (PATTERNED 0 or 1, see LitVertexSource):
// a software renderer runs every branch of a shader for every pixel, so a
// plain surface's pixels only take the colour its vertices worked out.
const char* const kLitFragment = R"(
out vec4 fragColor;
#if PATTERNED
in vec3 vLight;
in vec3 vSpecular;
in vec2 vUv;
in float vFog;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uFogColor;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;

float hash(vec2 p) {  // cheap, without sin()
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

float patternMask(vec2 uv) {
  vec2 p = uv * uPatternScale;
  if (uPattern == 1) return step(0.5, fract(p.x));
  if (uPattern == 2) return mod(floor(p.x) + floor(p.y), 2.0);
  if (uPattern == 3) return 1.0 - smoothstep(0.22, 0.3, length(fract(p) - 0.5));
  if (uPattern == 4) return hash(floor(p * 4.0)) * 0.8;
  if (uPattern == 5) return clamp(uv.y, 0.0, 1.0);
  return 0.0;
}

void main() {
  vec3 base = mix(uColor.rgb, uPatternColor.rgb, patternMask(vUv) * uPatternColor.a);
  vec3 color = base * vLight + vSpecular + uEmission.rgb;
  color = mix(uFogColor, color, vFog);
  fragColor = vec4(color * uColor.a, uColor.a);  // premultiplied
}
#else
in vec4 vColor;
void main() { fragColor = vColor; }
#endif
)";

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole screen, so the draw must be of three vertices from index 0. The view direction
// is the far-plane point minus the near-plane point, each divided by its own w, which takes the
// camera's position out of it. Depth 0.9999 lies just inside the far plane, so the sky still
// passes a less-than test against a buffer cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The direction is normalized per pixel because interpolation does not keep its length. The square
// root makes the colour change fastest near the horizon: at y = 0.25 it is already halfway to
// uTop. Below the horizon -y keeps the root's argument positive.
const char* const kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
void main() {
  float y = normalize(vDir).y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
  fragColor = vec4(c, 1.0);
}
)";

// Positions come in already in world space, so there is no model matrix, and the same position
// goes on to the pixels for their fog distance. The colour is passed on with straight alpha;
// kSpriteFragment does the premultiplying.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Each shape only sets the coverage a over p in -1..1, except the coin, which also brightens its
// middle and darkens its rim. The star is bright along the axes and cut off between them: (0.5, 0)
// gives 0.7, while (0.5, 0.5) falls below zero and is clamped to 0. Fog mixes the colour before
// the alpha multiply, so a distant sprite takes the fog's colour but keeps its coverage. The fog
// formulas repeat those in kLitVertex; change both, or sprites and meshes at one distance will fog
// differently. Nearly clear pixels are discarded, so they write no depth either.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform int uShape;  // 0 solid, 1 soft dot, 2 square, 3 coin, 4 star, 5 streak
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  float a = 1.0;
  vec3 c = vColor.rgb;
  if (uShape == 1) a = 1.0 - smoothstep(0.3, 1.0, r);
  if (uShape == 2) a = 1.0 - smoothstep(0.8, 1.0, max(abs(p.x), abs(p.y)));
  if (uShape == 3) {
    a = 1.0 - smoothstep(0.85, 1.0, r);
    c *= mix(1.25, 0.85, smoothstep(0.55, 0.7, r));
  }
  if (uShape == 4) a = clamp(1.0 - 3.0 * abs(p.x * p.y) - 0.6 * r, 0.0, 1.0);
  if (uShape == 5) a = (1.0 - smoothstep(0.2, 1.0, abs(p.y))) * (1.0 - smoothstep(0.6, 1.0, abs(p.x)));
  if (uFogMode != 0) {
    float dist = length(uCameraPos - vWorld);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) f = exp(-uFogDensity * dist);
    if (uFogMode == 3) f = exp(-pow(uFogDensity * dist, 2.0));
    c = mix(uFogColor, c, f);
  }
  float alpha = vColor.a * a;
  if (alpha <= 0.002) discard;
  fragColor = vec4(c * alpha, alpha);
}
)";

// On a screen 800 wide, x = 200 becomes 200 / 800 × 2 - 1 = -0.5. The incoming z is ignored and
// every vertex lands at depth 0, so depth cannot order the elements.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;  // screen pixels, bottom-left origin
layout(location = 2) in vec2 aUv;        // 0..1 across the element
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Most shapes reduce to a signed distance d, negative inside, that cover turns into an edge one
// drawable pixel wide. Colours are premultiplied, so marks mix towards color.a rather than 1, and
// cover scales all four channels. Variants 2 and 4 return early and so take no fill. In a radial
// fill from 90 degrees with sweep -90, a pixel at 45 has rel 315, and 360 - 315 = 45 is within 90,
// so it shows; one at 135 gives 315 and is cut. The exact centre counts as covered, since it has
// no angle.
const char* const kUiFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;      // premultiplied
uniform vec2 uSize;       // element size in screen pixels
uniform float uPixel;     // one drawable pixel in screen pixels
uniform int uShape;       // 0 rect, 1 rounded, 2 circle, 3 ring, 4 text, 5 coin, 6 check, 7 cross, 8 heart, 9 star,
                          // 10..15 tool drawings: swab, laser, cutter, drill, tweezers, spray
uniform float uRadius;    // rounded corners, screen pixels
uniform float uRing;      // ring thickness, fraction of the radius
uniform int uFill;        // 0 none, 1 unit rect, 2 radial
uniform vec4 uFillRect;   // x, y, w, h in 0..1
uniform float uFillStart; // degrees, counter-clockwise from +x
uniform float uFillSweep; // signed degrees, negative clockwise
uniform sampler2D uText;

float boxDist(vec2 p, vec2 hs, float r) {
  vec2 q = abs(p) - hs + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float segDist(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
bool radialCovers(vec2 uv) {
  vec2 d = uv - vec2(0.5);
  if (dot(d, d) < 1e-10) return true;
  float angle = degrees(atan(d.y, d.x));
  float rel = mod(angle - uFillStart, 360.0);
  if (uFillSweep >= 0.0) return rel <= uFillSweep;
  return mod(360.0 - rel, 360.0) <= -uFillSweep;
}

void main() {
#if VARIANT == 4
  // A plain rect on whole pixels (a dimming backdrop, a panel): every pixel
  // it covers is fully covered.
  fragColor = uColor;
  return;
#endif
  vec2 p = (vUv - 0.5) * uSize;  // pixels from the centre
  vec2 hs = uSize * 0.5;
  float aa = uPixel;
  float d = boxDist(p, hs, 0.0);
  vec4 color = uColor;
  if (uShape == 1) d = boxDist(p, hs, min(uRadius, min(hs.x, hs.y)));
  if (uShape >= 2) d = length(p) - min(hs.x, hs.y);
  if (uShape == 3) d = abs(length(p) - min(hs.x, hs.y) * (1.0 - uRing * 0.5)) - min(hs.x, hs.y) * uRing * 0.5;
#if VARIANT == 2
  fragColor = color * texture(uText, vUv).r;
  return;
#endif
  float cover = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, d);
  float s = min(hs.x, hs.y);
#if VARIANT == 3
  if (uShape == 5) {  // coin: gold disc, darker rim, a bright stroke
    float rim = smoothstep(-aa, aa, length(p) - s * 0.78);
    color.rgb *= mix(1.0, 0.78, rim);
    float bar = 1.0 - smoothstep(-aa, aa, segDist(p, vec2(0.0, -s * 0.38), vec2(0.0, s * 0.38)) - s * 0.1);
    color.rgb = mix(color.rgb, vec3(1.0, 0.97, 0.8) * color.a, bar * 0.8);
  }
  if (uShape == 6 || uShape == 7) {  // check / cross marks over a disc
    float w = s * 0.13;
    float mark = uShape == 6
        ? min(segDist(p, vec2(-s * 0.45, 0.0), vec2(-s * 0.12, -s * 0.35)), segDist(p, vec2(-s * 0.12, -s * 0.35), vec2(s * 0.5, s * 0.38)))
        : min(segDist(p, vec2(-s * 0.4, -s * 0.4), vec2(s * 0.4, s * 0.4)), segDist(p, vec2(-s * 0.4, s * 0.4), vec2(s * 0.4, -s * 0.4)));
    float mk = 1.0 - smoothstep(-aa, aa, mark - w);
    color.rgb = mix(color.rgb, vec3(color.a), mk);
  }
  if (uShape == 8) {  // heart: two lobes over a point
    vec2 q = p / (s * 1.65) + vec2(0.0, 0.5);
    q.x = abs(q.x);
    float hd;
    if (q.y + q.x > 1.0) {
      hd = length(q - vec2(0.25, 0.75)) - 0.3535534;
    } else {
      vec2 a = q - vec2(0.0, 1.0);
      vec2 b = q - 0.5 * max(q.x + q.y, 0.0);
      hd = sqrt(min(dot(a, a), dot(b, b))) * sign(q.x - q.y);
    }
    cover = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, hd * s * 1.65);
  }
  if (uShape == 9) {  // five-pointed star
    float ang = atan(p.x, p.y);
    float k = 6.2831853 / 5.0;
    float r = length(p) / s;
    float a2 = mod(ang + k * 0.5, k) - k * 0.5;
    float edge = mix(0.45, 0.95, pow(abs(cos(a2 * 2.5)), 6.0));
    cover = 1.0 - smoothstep(edge - 0.03, edge + 0.03, r);
  }
  if (uShape >= 10) {  // tool drawings, in units of the half size
    vec2 q = p / s;
    float t;
    if (uShape == 10) {  // cotton swab: a stick with a cotton tip at each end
      t = min(segDist(q, vec2(-0.55, -0.55), vec2(0.55, 0.55)) - 0.07,
              min(length(q - vec2(-0.6, -0.6)) - 0.24, length(q - vec2(0.6, 0.6)) - 0.24));
    } else if (uShape == 11) {  // laser pen with its beam
      t = min(segDist(q, vec2(-0.75, -0.75), vec2(0.05, 0.05)) - 0.17, segDist(q, vec2(0.28, 0.28), vec2(0.72, 0.72)) - 0.05);
      t = min(t, length(q - vec2(0.8, 0.8)) - 0.13);
    } else if (uShape == 12) {  // scissors: two finger rings and two crossed blades
      t = min(abs(length(q - vec2(-0.42, -0.58)) - 0.2) - 0.07, abs(length(q - vec2(0.42, -0.58)) - 0.2) - 0.07);
      t = min(t, segDist(q, vec2(-0.28, -0.38), vec2(0.42, 0.85)) - 0.08);
      t = min(t, segDist(q, vec2(0.28, -0.38), vec2(-0.42, 0.85)) - 0.08);
    } else if (uShape == 13) {  // drill: body, handle and bit
      t = min(boxDist(q - vec2(-0.22, 0.22), vec2(0.45, 0.22), 0.1), boxDist(q - vec2(-0.38, -0.3), vec2(0.14, 0.36), 0.06));
      t = min(t, segDist(q, vec2(0.25, 0.22), vec2(0.85, 0.22)) - 0.07);
    } else if (uShape == 14) {  // tweezers: two arms from a hinge
      t = min(segDist(q, vec2(-0.65, -0.7), vec2(0.3, 0.78)) - 0.09, segDist(q, vec2(-0.65, -0.7), vec2(0.78, 0.3)) - 0.09);
    } else {  // spray can: body, cap, nozzle and a puff of mist
      t = min(boxDist(q - vec2(-0.18, -0.25), vec2(0.32, 0.55), 0.12), boxDist(q - vec2(-0.18, 0.45), vec2(0.16, 0.14), 0.04));
      t = min(t, segDist(q, vec2(-0.08, 0.5), vec2(0.22, 0.5)) - 0.05);
      t = min(t, min(length(q - vec2(0.5, 0.66)) - 0.08, min(length(q - vec2(0.55, 0.4)) - 0.08, length(q - vec2(0.75, 0.55)) - 0.07)));
    }
    cover = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, t * s);
  }
#endif
  if (uFill == 1) {
    vec2 lo = uFillRect.xy, hi = uFillRect.xy + uFillRect.zw;
    if (vUv.x < lo.x || vUv.y < lo.y || vUv.x > hi.x || vUv.y > hi.y) cover = 0.0;
  }
#if VARIANT == 1 || VARIANT == 3
  if (uFill == 2 && !radialCovers(vUv)) cover = 0.0;
#endif
  if (cover <= 0.0) discard;
  fragColor = color * cover;
}
)";

namespace {
// Writes the 0 as well as the 1, because GLSL does not take an undefined name in #if as 0.
std::string PatternedDefine(bool patterned) {
  return std::string("#define PATTERNED ") + (patterned ? "1" : "0") + "\n";
}
}  // namespace

// Pair this with LitFragmentSource of the same flag: the plain build hands over vColor alone, the
// patterned one vLight, vSpecular, vUv and vFog, and a mixed pair would not link.
std::string LitVertexSource(bool patterned) { return PatternedDefine(patterned) + kLitVertex; }

// The pattern uniforms exist only in the patterned build, so in the plain one their locations are
// -1, which glUniform calls ignore. The mask picks how much of uPatternColor replaces the base,
// limited by its alpha: pattern 2 at scale 4 turns uv (0.3, 0.6) into cell (1, 2), whose sum 3 is
// odd, so the mask is 1.
std::string LitFragmentSource(bool patterned) { return PatternedDefine(patterned) + kLitFragment; }

// The variant must suit the element: 1 adds radial fills, 2 is text, 3 has radial fills and the
// drawn shapes from 5 up, and 4 is a bare rect. Another number, such as 0, leaves the basic shapes
// with the rect fill. A shape from 5 up built without variant 3 comes out as a plain disc, except
// in 2 and 4, which ignore the shape.
std::string UiFragmentSource(int variant) { return "#define VARIANT " + std::to_string(variant) + "\n" + kUiFragment; }

}  // namespace platform::desktop::shaders
