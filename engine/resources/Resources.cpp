/*
 * Turns a resource name into text or parsed JSON. An override held in memory is looked up first,
 * then hidden names are ruled out, and only then are the folders probed, so an override still
 * answers for a name that is also hidden.
 */
#include "engine/resources/Resources.h"

#include <filesystem>

#include "engine/app/Files.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
const char* kEndings[] = {"", ".tsv", ".txt", ".json", ".csv"};
}

Resources& Resources::Current() { return Engine::Current().resources(); }

std::optional<std::string> Resources::PathOf(const std::string& name) const {
  if (hidden_.count(name)) return std::nullopt;
  bool hasFolder = name.find('/') != std::string::npos;
  // The first hit wins: "velmora" tries text/velmora, text/velmora.tsv and the other endings, then
  // the same list in the assets root. The empty ending lets a name that already has its extension
  // match as it is.
  for (const std::string& base : {hasFolder ? assetsDir_ : files::Join(assetsDir_, "text"), assetsDir_}) {
    for (const char* ending : kEndings) {
      std::string p = files::Join(base, name + ending);
      if (files::Exists(p) && !std::filesystem::is_directory(p)) return p;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::SourceFileOf(const std::string& name) const {
  if (overrides_.count(name)) return std::nullopt;
  return PathOf(name);
}

std::optional<std::string> Resources::LoadText(const std::string& name) const {
  if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
  auto path = PathOf(name);
  if (!path) return std::nullopt;
  return files::ReadFile(*path);
}

bool Resources::Exists(const std::string& name) const { return overrides_.count(name) || PathOf(name).has_value(); }

JsonLoad Resources::LoadJson(const std::string& name) const {
  JsonLoad out;
  auto text = LoadText(name);
  if (!text) return out;
  // Set before parsing, so a caller can tell a missing resource from a malformed one.
  out.exists = true;
  auto j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (j.is_discarded()) {
    out.error = "resource '" + name + "' is not valid JSON";
    return out;
  }
  out.value = std::move(j);
  return out;
}

}  // namespace engine
