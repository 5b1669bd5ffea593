/*
 * Creates materials and keeps them by name in a library. Entries are shared pointers, so everyone
 * who looks up a name holds the same material and sees edits to it; Instantiate gives a separate
 * copy. The static Materials functions pass each call on to the library of the current
 * RenderWorld.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// The copy is not registered, so look-ups by name go on returning the original.
MaterialPtr Material::Instantiate() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

MaterialPtr Material::Create(std::string name, Color color) {
  return std::make_shared<Material>(std::move(name), color);
}

MaterialPtr Material::CreateTransparent(std::string name, Color color) {
  auto m = std::make_shared<Material>(std::move(name), color);
  m->renderMode = MaterialRenderMode::Transparent;
  return m;
}

// A null material is replaced by a default one, so a null is not stored. The name is written into
// the object passed in. Registering a name again replaces the entry, but holders of the old
// material keep it.
MaterialPtr MaterialLibrary::Register(const std::string& name, MaterialPtr material) {
  if (!material) material = std::make_shared<Material>();
  material->name = name;
  byName_[name] = material;
  return material;
}

MaterialPtr MaterialLibrary::Register(const std::string& name, Color color) {
  return Register(name, std::make_shared<Material>(name, color));
}

MaterialPtr MaterialLibrary::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

MaterialPtr MaterialLibrary::Get(const std::string& name) {
  if (auto found = Find(name)) return found;
  if (!missing_) missing_ = std::make_shared<Material>("Missing", Color(1, 0, 1, 1));
  Log::Warning("Material \"" + name + "\" is not registered; drawing it as the missing material");
  // Later look-ups of the same name get the same stand-in without a new warning.
  byName_[name] = missing_;
  return missing_;
}

std::vector<std::string> MaterialLibrary::Names() const {
  std::vector<std::string> out;
  out.reserve(byName_.size());
  for (auto& [name, m] : byName_) out.push_back(name);
  // Sorted so that the order does not depend on how the map stores its entries.
  std::sort(out.begin(), out.end());
  return out;
}

MaterialLibrary& Materials::Library() { return RenderWorld::Current().materials(); }
MaterialPtr Materials::Register(const std::string& name, MaterialPtr material) {
  return Library().Register(name, std::move(material));
}
MaterialPtr Materials::Register(const std::string& name, Color color) { return Library().Register(name, color); }
MaterialPtr Materials::Get(const std::string& name) { return Library().Get(name); }
MaterialPtr Materials::Find(const std::string& name) { return Library().Find(name); }

}  // namespace engine
