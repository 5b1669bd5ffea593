#include "game/core/StageObjectLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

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
    {"Prokuso", StageType::Cotton},   {"ProkusoGold", StageType::Cotton}, {"Ibo", StageType::Laser},
    {"IboGold", StageType::Laser},    {"Earhair", StageType::Cutter},     {"Katakuso", StageType::Drill},
    {"GoldOre", StageType::Drill},    {"Worm", StageType::BugTweezers},   {"Spider", StageType::BugTweezers},
    {"Pimple", StageType::Disinfect}, {"WarWaxDry", std::nullopt},
};

// Where each value of a JSON text begins, by JSON pointer ("/targets/0/u",
// "" for the whole document). Meant for text that parses: it walks the text
// once, without recursion, and stops where the text stops making sense.
class StageJsonPlaces {
 public:
  explicit StageJsonPlaces(std::string_view text) : text_(text) { Walk(); }
  /// The offset of the value at `pointer`, or of the document when unknown.
  [[nodiscard]] size_t OffsetOf(const std::string& pointer) const {
    auto it = offsets_.find(pointer);
    if (it != offsets_.end()) return it->second;
    it = offsets_.find("");
    return it != offsets_.end() ? it->second : 0;
  }

 private:
  struct Open {
    std::string pointer;
    bool object;
    int index;
  };

  void SkipSpace() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r')) ++i_;
  }
  // A string from its opening quote; returns its text without decoding
  // escapes (the stage files' keys are plain).
  std::string ReadString() {
    std::string out;
    ++i_;
    while (i_ < text_.size() && text_[i_] != '"') {
      if (text_[i_] == '\\' && i_ + 1 < text_.size()) out += text_[i_++];
      out += text_[i_++];
    }
    ++i_;
    return out;
  }
  // Reads `"key" :` of an object; false when the text does not have it.
  bool ReadKey(const Open& open, std::string& pointer) {
    SkipSpace();
    if (i_ >= text_.size() || text_[i_] != '"') return false;
    pointer = open.pointer + "/" + ReadString();
    SkipSpace();
    if (i_ >= text_.size() || text_[i_] != ':') return false;
    ++i_;
    return true;
  }
  void Walk() {
    std::vector<Open> open;
    std::string pointer;
    bool wantValue = true;
    while (true) {
      SkipSpace();
      if (i_ >= text_.size()) return;
      if (wantValue) {
        offsets_.emplace(pointer, i_);
        const char c = text_[i_];
        if (c == '{' || c == '[') {
          open.push_back({pointer, c == '{', 0});
          ++i_;
          SkipSpace();
          if (i_ < text_.size() && (text_[i_] == '}' || text_[i_] == ']')) {
            ++i_;
            open.pop_back();
            wantValue = false;
          } else if (c == '{') {
            if (!ReadKey(open.back(), pointer)) return;
          } else {
            pointer = open.back().pointer + "/0";
          }
          continue;
        }
        if (c == '"') {
          (void)ReadString();
        } else {
          while (i_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[i_]) == std::string_view::npos) ++i_;
        }
        wantValue = false;
        continue;
      }
      // After a value: a separator or the end of what holds it.
      if (open.empty()) return;
      const char c = text_[i_++];
      if (c == ',') {
        Open& o = open.back();
        if (o.object) {
          if (!ReadKey(o, pointer)) return;
        } else {
          pointer = o.pointer + "/" + std::to_string(++o.index);
        }
        wantValue = true;
      } else if (c == '}' || c == ']') {
        open.pop_back();
      } else {
        return;
      }
    }
  }

  std::string_view text_;
  size_t i_ = 0;
  std::map<std::string, size_t> offsets_;
};

// What is being read, so that a failure can name its place in the file.
struct StageSource {
  const std::string& resource;
  std::string_view text;
};

[[noreturn]] void FailAtOffset(const StageSource& src, size_t offset, const std::string& where,
                               const std::string& what) {
  const TextPosition p = PositionInText(src.text, offset);
  throw ContentError(ContentPlace(src.resource, p.line, p.column) + "stage object \"" + src.resource + "\"" +
                     (where.empty() ? "" : ", " + where) + ": " + what);
}

// `pointer` is the JSON pointer of the value at fault.
[[noreturn]] void Fail(const StageSource& src, const std::string& pointer, const std::string& where,
                       const std::string& what) {
  FailAtOffset(src, StageJsonPlaces(src.text).OffsetOf(pointer), where, what);
}

bool ReadBool(const nlohmann::json& j, const char* key, const StageSource& src) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean())
    Fail(src, std::string("/") + key, std::string("field \"") + key + "\"", "must be true or false");
  return j[key].get<bool>();
}

float ReadNumber(const nlohmann::json& j, const char* key, float fallback, const StageSource& src,
                 const std::string& where, const std::string& pointer) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(src, pointer + "/" + key, where + ", field \"" + key + "\"", "must be a number");
  const double value = j[key].get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    Fail(src, pointer + "/" + key, where + ", field \"" + key + "\"", "is out of range");
  return static_cast<float>(value);
}

// A parse error's own words, without the parser's prefix and place.
std::string ParseErrorWords(const nlohmann::json::parse_error& e) {
  const std::string what = e.what();
  const size_t column = what.find("column ");
  const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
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

std::string StageObjectLoader::ResourceName(const std::string& stageObjectName) { return "stages/" + stageObjectName; }

StageDescription StageObjectLoader::Load(const std::string& stageObjectName) {
  const std::string resource = ResourceName(stageObjectName);
  // Parsed once per run: a stage is built again on every load that can play it.
  auto description = engine::Resources::Current().LoadParsed<StageDescription>(
      resource, [&](const std::string& text) { return Parse(stageObjectName, text); });
  if (!description) throw ContentError("stage object \"" + resource + "\": the resource does not exist");
  return *description;
}

namespace {

// The text as a JSON object, or a failure that names where reading stopped.
nlohmann::json ParseStageJson(const StageSource& src, const std::string& text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts the bytes it read, the one it stopped at included.
    FailAtOffset(src, e.byte > 0 ? e.byte - 1 : 0, "", "is not a JSON object (" + ParseErrorWords(e) + ")");
  } catch (const nlohmann::json::out_of_range& e) {
    // The parser stops at a number too large for a double ("1e999"); it names
    // the number but not its place, so the place is that number's first use.
    const std::string what = e.what();
    const size_t open = what.find('\'');
    const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    const std::string number = close == std::string::npos ? "" : what.substr(open + 1, close - open - 1);
    const size_t at = number.empty() ? std::string::npos : text.find(number);
    FailAtOffset(src, at == std::string::npos ? 0 : at, "",
                 "holds a number too large to read" + (number.empty() ? "" : " (" + number + ")"));
  }
  if (!j.is_object()) Fail(src, "", "", "is not a JSON object");
  return j;
}

// "steps": the tool steps, in order.
void ReadStageSteps(const nlohmann::json& j, const StageSource& src, StageDescription& d) {
  if (!j.contains("steps") || !j["steps"].is_array() || j["steps"].empty())
    Fail(src, j.contains("steps") ? "/steps" : "", "field \"steps\"", "must be a non-empty list of tool steps");
  for (size_t i = 0; i < j["steps"].size(); ++i) {
    const auto& s = j["steps"][i];
    std::optional<StageType> type = s.is_string() ? ParseStageType(s.get<std::string>()) : std::nullopt;
    const bool tool = type && std::find(kToolStageTypes.begin(), kToolStageTypes.end(), *type) != kToolStageTypes.end();
    if (!tool)
      Fail(src, "/steps/" + std::to_string(i), "steps[" + std::to_string(i) + "]",
           "\"" + (s.is_string() ? s.get<std::string>() : s.dump()) +
               "\" is not a tool step (Cotton, Laser, Cutter, Drill, BugTweezers or Disinfect)");
    d.steps.push_back(*type);
  }
}

// The ear, the flags and the patient.
void ReadStagePatient(const nlohmann::json& j, const StageSource& src, StageDescription& d) {
  if (j.contains("ear")) {
    std::optional<EarType> ear = j["ear"].is_string() ? ParseEarType(j["ear"].get<std::string>()) : std::nullopt;
    if (!ear) Fail(src, "/ear", "field \"ear\"", "must be \"White\" or \"Black\"");
    d.ear = *ear;
  }
  d.dark = ReadBool(j, "dark", src);
  d.gold = ReadBool(j, "gold", src);
  d.vip = ReadBool(j, "vip", src);
  d.tutorial = ReadBool(j, "tutorial", src);
  if (j.contains("human")) {
    std::optional<HumanType> human =
        j["human"].is_string() ? ParseHumanType(j["human"].get<std::string>()) : std::nullopt;
    if (!human) Fail(src, "/human", "field \"human\"", "is not a patient type");
    d.human = *human;
  }
}

// One entry of "targets".
StageTargetDescription ReadStageTarget(const nlohmann::json& j, size_t i, const StageSource& src) {
  const auto& t = j["targets"][i];
  const std::string where = "targets[" + std::to_string(i) + "]";
  const std::string pointer = "/targets/" + std::to_string(i);
  if (!t.is_object() || !t.contains("kind") || !t["kind"].is_string())
    Fail(src, t.is_object() && t.contains("kind") ? pointer + "/kind" : pointer, where, "needs a \"kind\"");
  StageTargetDescription target;
  target.kind = t["kind"].get<std::string>();
  const auto& kinds = StageObjectLoader::Kinds();
  if (std::find(kinds.begin(), kinds.end(), target.kind) == kinds.end())
    Fail(src, pointer + "/kind", where + ", field \"kind\"", "\"" + target.kind + "\" is not a target kind");
  target.u = ReadNumber(t, "u", target.u, src, where, pointer);
  target.v = ReadNumber(t, "v", target.v, src, where, pointer);
  target.depth = ReadNumber(t, "depth", target.depth, src, where, pointer);
  target.roll = ReadNumber(t, "roll", target.roll, src, where, pointer);
  target.scale = ReadNumber(t, "scale", target.scale, src, where, pointer);
  if (t.contains("variant")) {
    const auto& variant = t["variant"];
    if (!variant.is_number_integer() || variant.get<double>() < std::numeric_limits<int>::min() ||
        variant.get<double>() > std::numeric_limits<int>::max())
      Fail(src, pointer + "/variant", where + ", field \"variant\"", "must be an integer");
    target.variant = t["variant"].get<int>();
  }
  if (target.u <= 0 || target.u >= 1 || target.v <= 0 || target.v >= 1)
    Fail(src, pointer, where, "u and v must lie strictly between 0 and 1");
  if (target.scale <= 0) Fail(src, pointer + "/scale", where + ", field \"scale\"", "must be above 0");
  return target;
}

// The steps and the targets must match.
void CheckStepsMatchTargets(const StageSource& src, const StageDescription& d) {
  // Every tool step needs something to remove, or nothing would end it.
  for (StageType step : d.steps) {
    const bool has = std::any_of(d.targets.begin(), d.targets.end(), [&](const StageTargetDescription& t) {
      return StageObjectLoader::ToolForKind(t.kind) == step;
    });
    if (!has)
      Fail(src, "/steps", "field \"steps\"",
           "the " + std::string(ToString(step)) + " step has no target that it removes");
  }
  // And every target belongs to one of the steps, or it would stay forever.
  for (size_t i = 0; i < d.targets.size(); ++i) {
    std::optional<StageType> tool = StageObjectLoader::ToolForKind(d.targets[i].kind);
    if (tool && std::find(d.steps.begin(), d.steps.end(), *tool) == d.steps.end())
      Fail(src, "/targets/" + std::to_string(i), "targets[" + std::to_string(i) + "]",
           "a " + d.targets[i].kind + " needs a " + std::string(ToString(*tool)) + " step");
  }
}

}  // namespace

StageDescription StageObjectLoader::Parse(const std::string& stageObjectName, const std::string& text) {
  const std::string resource = ResourceName(stageObjectName);
  const StageSource src{resource, text};
  const nlohmann::json j = ParseStageJson(src, text);
  StageDescription d;
  d.name = stageObjectName;
  ReadStageSteps(j, src, d);
  ReadStagePatient(j, src, d);
  if (j.contains("targets")) {
    if (!j["targets"].is_array()) Fail(src, "/targets", "field \"targets\"", "must be a list");
    for (size_t i = 0; i < j["targets"].size(); ++i) d.targets.push_back(ReadStageTarget(j, i, src));
  }
  CheckStepsMatchTargets(src, d);
  return d;
}

}  // namespace Velmora
