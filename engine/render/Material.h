#pragma once
// Material: how a surface looks — base colour, emission, transparency and an
// optional simple procedural pattern the renderer paints over the base.
// Materials are shared by pointer: changing a shared material changes every
// renderer that uses it (MeshRenderer::sharedMaterial), while
// MeshRenderer::material() hands out a per-renderer copy first.
//
// Materials: the engine's library of named materials ("Skin", "HairGold",
// "Gold", ...). The scene builder registers them; game code looks them up.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// Opaque surfaces are drawn first with depth writes; Transparent ones are
/// blended afterwards, back to front, with color.a as their opacity.
enum class MaterialRenderMode { Opaque, Transparent };

/// Procedural patterns the renderer can paint on a surface, in the mesh's UV
/// space (scaled by `patternScale`), mixing `patternColor` over the base.
enum class MaterialPattern { None, Stripes, Checker, Dots, Noise, Gradient };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  Material() = default;
  explicit Material(std::string materialName, Color baseColor = Color::White())
      : name(std::move(materialName)), color(baseColor) {}

  std::string name;
  Color color = Color::White();          ///< base colour; .a is opacity when Transparent
  Color emissionColor = Color::Black();  ///< added light, black for none
  MaterialRenderMode renderMode = MaterialRenderMode::Opaque;
  float smoothness = 0.3f;  ///< 0 matte .. 1 glossy highlight
  float metallic = 0.0f;    ///< 0 dielectric .. 1 metal (tints the highlight)
  MaterialPattern pattern = MaterialPattern::None;
  Color patternColor = Color::Black();
  float patternScale = 8.0f;  ///< repeats across the 0..1 UV range
  bool doubleSided = false;   ///< draw back faces too (thin sheets)

  [[nodiscard]] bool isTransparent() const { return renderMode == MaterialRenderMode::Transparent; }
  /// Base alpha; setting a value below 1 does not switch the render mode.
  [[nodiscard]] float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  /// A new material with the same values, named "<name> (Instance)".
  [[nodiscard]] MaterialPtr Instantiate() const;
  /// Shortcuts.
  [[nodiscard]] static MaterialPtr Create(std::string name, Color color = Color::White());
  [[nodiscard]] static MaterialPtr CreateTransparent(std::string name, Color color);
};

/// The per-run library of named materials.
class MaterialLibrary {
 public:
  /// Adds or replaces `name`; the material's own name becomes `name`.
  MaterialPtr Register(const std::string& name, MaterialPtr material);
  /// Registers a fresh opaque material of `color`.
  MaterialPtr Register(const std::string& name, Color color);
  /// The material of `name`, or null.
  [[nodiscard]] MaterialPtr Find(const std::string& name) const;
  /// The material of `name`; an unknown name logs a warning once and gives
  /// the library's magenta "Missing" material (never null).
  [[nodiscard]] MaterialPtr Get(const std::string& name);
  [[nodiscard]] bool Contains(const std::string& name) const { return byName_.count(name) > 0; }
  void Clear() { byName_.clear(); }
  /// Registered names, sorted.
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  // Hashed: every scene load looks up a few thousand names.
  std::unordered_map<std::string, MaterialPtr> byName_;
  MaterialPtr missing_;
};

/// Facade over the current engine's material library.
struct Materials {
  static MaterialPtr Register(const std::string& name, MaterialPtr material);
  static MaterialPtr Register(const std::string& name, Color color);
  [[nodiscard]] static MaterialPtr Get(const std::string& name);
  [[nodiscard]] static MaterialPtr Find(const std::string& name);
  [[nodiscard]] static MaterialLibrary& Library();
};

}  // namespace engine
