/*
 * Turns the frame's UI elements into quads, painted in element order with premultiplied blending.
 * Init has to succeed before the first Draw, which sets the GL state once and sends images and
 * texts down separate paths that meet in QuadPart, where one small vertex buffer is refilled for
 * each quad. Plain pixel-aligned rects are held back in flat_ to be merged, so another kind of
 * draw flushes them first to keep the order. Use tracks the bound program, and loc_ follows it.
 * Line textures stay cached between frames until they fall idle.
 */
#include "platform/desktop/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/desktop/render/Shaders.h"
#include "platform/desktop/render/UiShapes.h"

namespace platform::desktop {

using engine::Vector2;

namespace {

// The third coordinate of 1 brings in the matrix's translation; the resulting z is dropped, so the
// matrix must be affine.
Vector2 Apply(const engine::Matrix3x3& m, Vector2 p) {
  glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

}  // namespace

UiRenderer::~UiRenderer() {
  // Deleting GL objects needs their context, so the renderer has to be destroyed while it is still
  // current.
  for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::Init(std::string* error) {
  static_assert(kVariants == shaders::kUiVariants, "one UI program per variant");
  for (int v = 0; v < kVariants; ++v) {
    const std::string source = shaders::UiFragmentSource(v);
    GlProgram& p = programs_[v];
    if (!p.Build("ui" + std::to_string(v), shaders::kUiVertex, source.c_str(), error)) return false;
    // Filled by position: the names must keep the order of the fields in Locations.
    locations_[v] = {p.Location("uScreen"),   p.Location("uColor"),     p.Location("uSize"),      p.Location("uPixel"),
                     p.Location("uShape"),    p.Location("uRadius"),    p.Location("uRing"),      p.Location("uFill"),
                     p.Location("uFillRect"), p.Location("uFillStart"), p.Location("uFillSweep"), p.Location("uText")};
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for one quad: six vertices of five floats (x, y, z, u, v), 120 bytes in all.
  glBufferData(GL_ARRAY_BUFFER, 6 * 5 * sizeof(float), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  // The unit coordinates start at byte 12 of each 20-byte vertex, behind the position.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Draw(const std::vector<engine::UiLayer>& layers, Vector2 screen, float drawableScale,
                      long long frameNumber) {
  // Painting order alone decides what covers what, and a mirroring matrix may reverse a quad's
  // winding, so neither depth test nor culling may drop anything.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is ONE because Premultiply has already multiplied the alpha in.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  screen_ = screen;
  // The size of a window pixel in screen units: 0.5 at a drawableScale of 2.
  pixel_ = drawableScale > 0 ? 1.0f / drawableScale : 1.0f;
  // Makes Use send the frame's uniforms again, and with current_ at -1 bind its program even if
  // other code bound another one since the last frame.
  for (bool& set : frameSet_) set = false;
  current_ = -1;
  for (const engine::UiLayer& layer : layers) {
    for (const engine::UiElement& e : layer.elements) {
      // Such an alpha is about half a step of an 8-bit channel. Outlines are skipped too, as their
      // alpha is multiplied by this one.
      if (e.color.a <= 0.002f) continue;
      // The image comes first, so an element's text lies over its own image.
      if (e.image) DrawImage(e, layer.scaleFactor);
      if (e.text) {
        // A waiting rect came earlier in the order and must end up beneath the text.
        FlushFlat();
        DrawText(e, layer.scaleFactor, drawableScale, frameNumber);
      }
    }
  }
  // The last rect may still be waiting, and it needs the vertex array that is unbound next.
  FlushFlat();
  glBindVertexArray(0);
  CollectTexts(frameNumber);
}

void UiRenderer::Use(int variant) {
  if (variant != current_) {
    programs_[variant].Use();
    current_ = variant;
    loc_ = locations_[variant];
  }
  // Uniforms belong to their program, so each variant gets these once a frame, on its first use.
  // The program must be bound by now, since setting a uniform acts on the bound one.
  if (!frameSet_[variant]) {
    GlProgram::Set(loc_.screen, screen_);
    GlProgram::Set(loc_.text, 0);
    GlProgram::Set(loc_.pixel, pixel_);
    frameSet_[variant] = true;
  }
}

void UiRenderer::Quad(const engine::Matrix3x3& m, Vector2 lo, Vector2 hi) { QuadPart(m, lo, hi, UnitBox{}); }

void UiRenderer::QuadPart(const engine::Matrix3x3& m, Vector2 lo, Vector2 hi, const UnitBox& part) {
  // Three corners are enough: an affine matrix makes a parallelogram, whose fourth corner follows
  // from the two edges.
  const Vector2 bl = Apply(m, lo), tl = Apply(m, {lo.x, hi.y}), br = Apply(m, {hi.x, lo.y});
  // The shader's size is the whole quad's, so the part's pixels get the
  // distances they would have in it.
  GlProgram::Set(loc_.size, Vector2(glm::length(br - bl), glm::length(tl - bl)));
  const Vector2 u = br - bl, w = tl - bl;
  auto at = [&](float x, float y) { return bl + u * x + w * y; };
  const Vector2 a = at(part.min.x, part.min.y), b = at(part.min.x, part.max.y), c = at(part.max.x, part.max.y),
                d = at(part.max.x, part.min.y);
  const float x0 = part.min.x, y0 = part.min.y, x1 = part.max.x, y1 = part.max.y;
  // Two triangles, a-b-c and a-c-d. The unit coordinates are those of the part and not 0..1, so a
  // part from (0.5, 0) to (1, 1) shows the right half of the shape, not the whole shape squeezed.
  const float v[] = {a.x, a.y, 0, x0, y0, b.x, b.y, 0, x0, y1, c.x, c.y, 0, x1, y1,
                     a.x, a.y, 0, x0, y0, c.x, c.y, 0, x1, y1, d.x, d.y, 0, x1, y0};
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::DrawFlat(const engine::Matrix3x3& m, Vector2 lo, Vector2 hi, engine::Color c) {
  const Vector2 screenMin = Apply(m, lo), screenMax = Apply(m, hi);
  // Two opposite corners identify the rect because DrawImage lets only unrotated ones through, by
  // OnWholePixels.
  if (flat_.waiting && screenMin == flat_.screenMin && screenMax == flat_.screenMax) {
    // Source-over of two premultiplied colours is one premultiplied colour:
    // new + (1 - new alpha) * old, alpha likewise.
    const engine::Color& old = flat_.color;
    // Black at alpha 0.5 over opaque white: keep is 0.5, giving 0.5 grey with alpha 0.5 + 0.5 * 1
    // = 1.
    const float keep = 1.0f - c.a;
    flat_.color = {c.r + keep * old.r, c.g + keep * old.g, c.b + keep * old.b, c.a + keep * old.a};
    return;
  }
  // A different rect sends the waiting one to the screen before taking its place.
  FlushFlat();
  flat_ = {true, m, lo, hi, screenMin, screenMax, c};
}

void UiRenderer::FlushFlat() {
  if (!flat_.waiting) return;
  flat_.waiting = false;
  // This changes the bound program and loc_, so callers flush first and call Use for their own
  // variant afterwards.
  Use(kFlat);
  GlProgram::Set(loc_.color, flat_.color);
  Quad(flat_.toScreen, flat_.min, flat_.max);
}

bool UiRenderer::OnWholePixels(const engine::Matrix3x3& m, Vector2 lo, Vector2 hi) const {
  const Vector2 bl = Apply(m, lo), tl = Apply(m, {lo.x, hi.y}), br = Apply(m, {hi.x, lo.y});
  // Rejects rotation and skew, quarter turns included, since the left edge must keep one x and the
  // bottom edge one y.
  if (bl.x != tl.x || bl.y != br.y) return false;
  // Screen pixels to window pixels; within a thousandth of a pixel counts.
  auto whole = [this](float v) {
    // With pixel_ at 0.5, 10.5 becomes pixel 21 and passes, while 10.25 becomes 20.5 and fails.
    const float px = v / pixel_;
    return std::abs(px - std::round(px)) < 1e-3f;
  };
  // Edges on pixel borders leave no pixel partly covered, which is what lets DrawFlat merge two
  // rects by colour alone.
  return whole(bl.x) && whole(bl.y) && whole(br.x) && whole(tl.y);
}

void UiRenderer::DrawImage(const engine::UiElement& e, float scaleFactor) {
  const engine::Image& img = *e.image;
  engine::Rect r = img.DrawRect(e.localRect);
  UiShape shape = ShapeForSprite(img.sprite);
  // Relies on the numbering of UiShape: Coin and all values after it are icons, so a new basic
  // shape needs a number below Coin's.
  bool icon = static_cast<int>(shape) >= static_cast<int>(UiShape::Coin);
  bool radial = img.fillMethod == engine::ImageFillMethod::Radial360;
  const Vector2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
  if (shape == UiShape::Rect && img.fillMethod == engine::ImageFillMethod::None &&
      OnWholePixels(e.localToScreen, lo, hi)) {
    DrawFlat(e.localToScreen, lo, hi, Premultiply(e.color));
    return;
  }
  // The waiting rect lies beneath this image, so it goes out before the program and its uniforms
  // change.
  FlushFlat();
  Use(icon ? kIcon : radial ? kRadial : kBasic);
  GlProgram::Set(loc_.color, Premultiply(e.color));
  GlProgram::Set(loc_.shape, static_cast<int>(shape));
  // Corner radius is in canvas units; the quad's scale carries it to pixels.
  float pixelsPerUnit = glm::length(glm::vec2(e.localToScreen[0]));
  (void)scaleFactor;
  GlProgram::Set(loc_.radius, img.cornerRadius * pixelsPerUnit);
  GlProgram::Set(loc_.ring, img.ringThickness);
  int fill = 0;
  switch (img.fillMethod) {
    case engine::ImageFillMethod::None: break;
    case engine::ImageFillMethod::Horizontal:
    case engine::ImageFillMethod::Vertical: {
      fill = 1;
      engine::Rect u = img.FilledUnitRect();
      GlProgram::Set(loc_.fillRect, engine::Vector4(u.x, u.y, u.width, u.height));
      // An empty fill has nothing to show. Otherwise the quad still spans the whole image, and
      // only the uniform carries the filled part.
      if (u.width <= 0 || u.height <= 0) return;
      break;
    }
    case engine::ImageFillMethod::Radial360: {
      fill = 2;
      auto sweep = img.Radial();
      if (std::abs(sweep.sweepDegrees) <= 0.0f) return;
      GlProgram::Set(loc_.fillStart, sweep.startDegrees);
      GlProgram::Set(loc_.fillSweep, sweep.sweepDegrees);
      // Set here because this case returns before the shared call below.
      GlProgram::Set(loc_.fill, fill);
      // Only the wedge's box: a slice of a wheel is a sixth of its circle.
      // Two pixels of margin leave the wedge's edges to the shader.
      const Vector2 bl = Apply(e.localToScreen, lo), tl = Apply(e.localToScreen, {lo.x, hi.y}),
                    br = Apply(e.localToScreen, {hi.x, lo.y});
      const float width = glm::length(br - bl), height = glm::length(tl - bl);
      // Keeps the pad's divisions from dividing by zero.
      if (width <= 0 || height <= 0) return;
      // Two window pixels as a fraction of the quad: with pixel_ at 0.5 and a width of 100, the
      // pad is 0.01.
      const Vector2 pad(2.0f * pixel_ / width, 2.0f * pixel_ / height);
      // A sweep of 90 degrees from 0 gives the box (0.5, 0.5) to (1, 1) before padding, a quarter
      // of the area.
      QuadPart(e.localToScreen, lo, hi, RadialFillBounds(sweep.startDegrees, sweep.sweepDegrees, pad));
      return;
    }
  }
  GlProgram::Set(loc_.fill, fill);
  Quad(e.localToScreen, lo, hi);
}

void UiRenderer::DrawText(const engine::UiElement& e, float scaleFactor, float drawableScale, long long frame) {
  const engine::Text& text = *e.text;
  if (text.text.empty()) return;
  engine::TextLayout layout = text.Layout(e.localRect);
  // Window pixels per canvas unit: the text is rasterised at that size.
  float pixelsPerUnit = glm::length(glm::vec2(e.localToScreen[0])) * drawableScale;
  if (pixelsPerUnit <= 0) return;
  // A font size of 20 at 1.5 window pixels a unit gives 30; tiny texts stop at 4.
  const int pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize * pixelsPerUnit)));
  // Texels per canvas unit: one texel a window pixel at the exact size, more
  // when a moving text borrows a larger step's texture (scaled down).
  const int rasterSize = textSizes_.RasterSize(&text, pixelSize, frame);
  // If that text of 30 is changing size, it borrows step 32, so this is 1.5 * 32 / 30 = 1.6, and a
  // texture 160 texels wide still covers 100 units.
  const float texelsPerUnit = pixelsPerUnit * static_cast<float>(rasterSize) / static_cast<float>(pixelSize);
  // Follows the raster size, so the outline shrinks with the borrowed texture: 32 gives 2 texels.
  int outline = text.outline ? std::max(1, rasterSize / 14) : 0;
  Use(kText);
  GlProgram::Set(loc_.shape, static_cast<int>(UiShape::Text));
  GlProgram::Set(loc_.fill, 0);
  (void)scaleFactor;
  // Pass 0 lays down the outline and pass 1 the text over it; without an outline only pass 1 runs.
  for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
    engine::Color c = pass == 0 ? engine::Color(text.outlineColor.r, text.outlineColor.g, text.outlineColor.b,
                                                text.outlineColor.a * e.color.a)
                                : e.color;
    GlProgram::Set(loc_.color, Premultiply(c));
    int passOutline = pass == 0 ? outline : 0;
    for (const engine::TextLine& line : layout.lines) {
      if (line.text.empty()) continue;
      const TextTexture* t = TextureFor(line.text, rasterSize, text.bold, passOutline, frame);
      if (!t) continue;
      float w = static_cast<float>(t->width) / texelsPerUnit, h = static_cast<float>(t->height) / texelsPerUnit;
      // The outlined bitmap starts this much further left, so shifting it puts both passes' glyphs
      // on top of each other. Vertically the centring does this.
      float grow = static_cast<float>(passOutline) / texelsPerUnit;
      // Centre the glyph box on the line box.
      float x = line.position.x - grow;
      float y = line.position.y + (layout.lineHeight - h) * 0.5f;
      glBindTexture(GL_TEXTURE_2D, t->texture);
      Quad(e.localToScreen, {x, y}, {x + w, y + h});
    }
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The pointer stays valid when the map grows, as unordered_map does not move its elements, but
// only until CollectTexts erases the entry.
const UiRenderer::TextTexture* UiRenderer::TextureFor(const std::string& line, int pixelSize, bool bold, int outline,
                                                      long long frame) {
  // Bold "Play" at 32 with outline 2 gets the key "32b2|Play". Colour is left out because it is a
  // uniform, so one texture serves every colour.
  key_.clear();
  key_ += std::to_string(pixelSize);
  key_ += bold ? 'b' : 'r';
  key_ += std::to_string(outline);
  key_ += '|';
  key_ += line;
  auto it = texts_.find(key_);
  if (it != texts_.end()) {
    it->second.lastUsedFrame = frame;
    return &it->second;
  }
  TextBitmap bitmap;
  // A line that yields no bitmap is not cached, so the next draw tries it again.
  if (!fonts_.RenderLine(line, pixelSize, bold, outline, &bitmap) || bitmap.width <= 0 || bitmap.height <= 0)
    return nullptr;
  TextTexture t;
  t.width = bitmap.width;
  t.height = bitmap.height;
  t.lastUsedFrame = frame;
  const std::vector<uint8_t>& alpha = bitmap.alpha;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Rows are tightly packed bytes; with GL's default alignment of 4, a row 30 wide would be read
  // as 32 bytes and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return &texts_.emplace(key_, t).first->second;
}

void UiRenderer::CollectTexts(long long frame) {
  textSizes_.Collect(frame, kTextIdleFrames);
  // Texts not drawn for a few seconds (a changing counter, a closed screen) go.
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Draw calls this after its last quad, and textures used in this frame have an age of 0, so
    // none of them is deleted.
    if (frame - it->second.lastUsedFrame > kTextIdleFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::desktop
