#include "game/core/StageObjectLoader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/core/TSVReaderUtils.h"

namespace Velmora {

namespace {

struct KindTool {
  const char* kind;
  std::optional<StageType> tool;
};

// Every target kind and the tool step that removes it.
const KindTool kKinds[] = {
    {"Prokuso", StageType::Cotton},     {"ProkusoGold", StageType::Cotton},  {"Ibo", StageType::Laser},
    {"IboGold", StageType::Laser},      {"Earhair", StageType::Cutter},      {"Katakuso", StageType::Drill},
    {"GoldOre", StageType::Drill},      {"Worm", StageType::BugTweezers},    {"Spider", StageType::BugTweezers},
    {"Pimple", StageType::Disinfect},   {"WarWaxDry", std::nullopt},
};

[[noreturn]] void Fail(const std::string& resource, const std::string& where, const std::string& what) {
  throw ContentError("stage object \"" + resource + "\"" + (where.empty() ? "" : ", " + where) + ": " + what);
}

bool ReadBool(const nlohmann::json& j, const char* key, const std::string& resource) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) Fail(resource, std::string("field \"") + key + "\"", "must be true or false");
  return j[key].get<bool>();
}

float ReadNumber(const nlohmann::json& j, const char* key, float fallback, const std::string& resource,
                 const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(resource, where + ", field \"" + key + "\"", "must be a number");
  return j[key].get<float>();
}

}  // namespace

const std::vector<std::string>& StageObjectLoader::Kinds() {
  static const std::vector<std::string> kinds = [] {
    std::vector<std::string> out;
    for (const auto& k : kKinds) out.emplace_back(k.kind);
    return out;
  }();
  return kinds;
}

std::optional<StageType> StageObjectLoader::ToolForKind(const std::string& kind) {
  for (const auto& k : kKinds)
    if (kind == k.kind) return k.tool;
  return std::nullopt;
}

std::string StageObjectLoader::ResourceName(const std::string& stageObjectName) {
  return "stages/" + stageObjectName;
}

StageDescription StageObjectLoader::Load(const std::string& stageObjectName) {
  const std::string resource = ResourceName(stageObjectName);
  std::optional<std::string> text = engine::Resources::Current().LoadText(resource);
  if (!text) Fail(resource, "", "the resource does not exist");
  return Parse(stageObjectName, *text);
}

StageDescription StageObjectLoader::Parse(const std::string& stageObjectName, const std::string& text) {
  const std::string resource = ResourceName(stageObjectName);
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Fail(resource, "", "is not a JSON object");

  StageDescription d;
  d.name = stageObjectName;
  if (!j.contains("steps") || !j["steps"].is_array() || j["steps"].empty())
    Fail(resource, "field \"steps\"", "must be a non-empty list of tool steps");
  for (size_t i = 0; i < j["steps"].size(); ++i) {
    const auto& s = j["steps"][i];
    std::optional<StageType> type = s.is_string() ? ParseStageType(s.get<std::string>()) : std::nullopt;
    const bool tool = type && std::find(kToolStageTypes.begin(), kToolStageTypes.end(), *type) != kToolStageTypes.end();
    if (!tool)
      Fail(resource, "steps[" + std::to_string(i) + "]",
           "\"" + (s.is_string() ? s.get<std::string>() : s.dump()) +
               "\" is not a tool step (Cotton, Laser, Cutter, Drill, BugTweezers or Disinfect)");
    d.steps.push_back(*type);
  }
  if (j.contains("ear")) {
    std::optional<EarType> ear = j["ear"].is_string() ? ParseEarType(j["ear"].get<std::string>()) : std::nullopt;
    if (!ear) Fail(resource, "field \"ear\"", "must be \"White\" or \"Black\"");
    d.ear = *ear;
  }
  d.dark = ReadBool(j, "dark", resource);
  d.gold = ReadBool(j, "gold", resource);
  d.vip = ReadBool(j, "vip", resource);
  d.tutorial = ReadBool(j, "tutorial", resource);
  if (j.contains("human")) {
    std::optional<HumanType> human =
        j["human"].is_string() ? ParseHumanType(j["human"].get<std::string>()) : std::nullopt;
    if (!human) Fail(resource, "field \"human\"", "is not a patient type");
    d.human = *human;
  }
  if (j.contains("targets")) {
    if (!j["targets"].is_array()) Fail(resource, "field \"targets\"", "must be a list");
    for (size_t i = 0; i < j["targets"].size(); ++i) {
      const auto& t = j["targets"][i];
      const std::string where = "targets[" + std::to_string(i) + "]";
      if (!t.is_object() || !t.contains("kind") || !t["kind"].is_string())
        Fail(resource, where, "needs a \"kind\"");
      StageTargetDescription target;
      target.kind = t["kind"].get<std::string>();
      const auto& kinds = Kinds();
      if (std::find(kinds.begin(), kinds.end(), target.kind) == kinds.end())
        Fail(resource, where + ", field \"kind\"", "\"" + target.kind + "\" is not a target kind");
      target.u = ReadNumber(t, "u", target.u, resource, where);
      target.v = ReadNumber(t, "v", target.v, resource, where);
      target.depth = ReadNumber(t, "depth", target.depth, resource, where);
      target.roll = ReadNumber(t, "roll", target.roll, resource, where);
      target.scale = ReadNumber(t, "scale", target.scale, resource, where);
      if (t.contains("variant")) {
        if (!t["variant"].is_number_integer()) Fail(resource, where + ", field \"variant\"", "must be an integer");
        target.variant = t["variant"].get<int>();
      }
      if (target.u <= 0 || target.u >= 1 || target.v <= 0 || target.v >= 1)
        Fail(resource, where, "u and v must lie strictly between 0 and 1");
      if (target.scale <= 0) Fail(resource, where + ", field \"scale\"", "must be above 0");
      d.targets.push_back(std::move(target));
    }
  }
  // Every tool step needs something to remove, or nothing would end it.
  for (StageType step : d.steps) {
    const bool has = std::any_of(d.targets.begin(), d.targets.end(),
                                 [&](const StageTargetDescription& t) { return ToolForKind(t.kind) == step; });
    if (!has)
      Fail(resource, "field \"steps\"",
           "the " + std::string(ToString(step)) + " step has no target that it removes");
  }
  // And every target belongs to one of the steps, or it would stay forever.
  for (size_t i = 0; i < d.targets.size(); ++i) {
    std::optional<StageType> tool = ToolForKind(d.targets[i].kind);
    if (tool && std::find(d.steps.begin(), d.steps.end(), *tool) == d.steps.end())
      Fail(resource, "targets[" + std::to_string(i) + "]",
           "a " + d.targets[i].kind + " needs a " + std::string(ToString(*tool)) + " step");
  }
  return d;
}

}  // namespace Velmora
