#pragma once
// Resources by name from the assets folder:
//  - text resources: "velmora" is assets/text/velmora.tsv (or .txt, .json,
//    .csv); a path with a folder ("stages/stage_001") is looked up from the
//    assets root with the same endings;
//  - settings objects: "Settings/AdManager" is assets/Settings/AdManager.json.
// Tests and tools can lay in-memory resources over the folder.
#include <map>
#include <optional>
#include <string>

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
  void set_assetsDir(std::string dir) { assetsDir_ = std::move(dir); }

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

  /// Lays `text` over the resource `name` (tests, tools).
  void SetOverride(const std::string& name, std::string text) { overrides_[name] = std::move(text); }
  /// Hides a resource that exists on disk.
  void HideResource(const std::string& name) { hidden_[name] = true; }
  void ClearOverrides() {
    overrides_.clear();
    hidden_.clear();
  }

 private:
  std::string assetsDir_;
  std::map<std::string, std::string> overrides_;
  std::map<std::string, bool> hidden_;
};

}  // namespace engine
