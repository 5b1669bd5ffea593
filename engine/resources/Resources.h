#pragma once
// Resources by name from the assets folder:
//  - text resources: "velmora" is assets/text/velmora.tsv (or .txt, .json,
//    .csv); a path with a folder ("stages/stage_001") is looked up from the
//    assets root with the same endings;
//  - settings objects: "Settings/AdManager" is assets/Settings/AdManager.json.
// Tests and tools can lay in-memory resources over the folder.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLoad {
  std::optional<nlohmann::json> value;  ///< set when the resource exists and parses
  bool exists = false;
  std::string error;  ///< why it did not parse, naming the resource
};

class Resources {
 public:
  explicit Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

  [[nodiscard]] static Resources& Current();

  [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }
  void set_assetsDir(std::string dir) {
    assetsDir_ = std::move(dir);
    parsed_.clear();
  }

  /// The text of a resource, or nothing when there is none.
  [[nodiscard]] std::optional<std::string> LoadText(const std::string& name) const;
  [[nodiscard]] bool Exists(const std::string& name) const;
  /// A JSON resource (settings: "Settings/<ClassName>").
  [[nodiscard]] JsonLoad LoadJson(const std::string& name) const;
  /// The file a resource name resolves to, when it exists on disk.
  [[nodiscard]] std::optional<std::string> PathOf(const std::string& name) const;
  /// The file LoadText reads the resource from: none when the text is laid
  /// over it in memory or there is no such file.
  [[nodiscard]] std::optional<std::string> SourceFileOf(const std::string& name) const;

  /// What `parse` (text -> T) makes of the resource `name`, made on the
  /// first request and kept until the resources change (a folder set, an
  /// override laid, hidden or lifted). Null when there is no such resource.
  /// A `parse` that throws keeps nothing, so the next request fails alike.
  template <class T, class Parse>
  [[nodiscard]] std::shared_ptr<const T> LoadParsed(const std::string& name, Parse&& parse);

  /// Lays `text` over the resource `name` (tests, tools).
  void SetOverride(const std::string& name, std::string text) {
    overrides_[name] = std::move(text);
    parsed_.clear();
  }
  /// Hides a resource that exists on disk.
  void HideResource(const std::string& name) {
    hidden_[name] = true;
    parsed_.clear();
  }
  void ClearOverrides() {
    overrides_.clear();
    hidden_.clear();
    parsed_.clear();
  }

 private:
  std::string assetsDir_;
  std::map<std::string, std::string> overrides_;
  std::map<std::string, bool> hidden_;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> parsed_;
};

template <class T, class Parse>
std::shared_ptr<const T> Resources::LoadParsed(const std::string& name, Parse&& parse) {
  auto key = std::make_pair(name, std::type_index(typeid(T)));
  if (auto it = parsed_.find(key); it != parsed_.end()) return std::static_pointer_cast<const T>(it->second);
  std::optional<std::string> text = LoadText(name);
  if (!text) return nullptr;
  auto made = std::make_shared<const T>(parse(*text));
  parsed_.emplace(std::move(key), made);
  return made;
}

}  // namespace engine
