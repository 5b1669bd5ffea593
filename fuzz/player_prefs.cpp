// PlayerPrefs.json. Any file: loading never crashes; a file that is not a
// JSON object is set aside whole; one that loads is written back and reads
// again to the same values (a number beyond float, which reads as infinite
// and has no JSON form, is the one value allowed to go).
#include <cmath>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/app/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

using PrefsValue = std::variant<int, float, std::string>;

/// The values as PlayerPrefs reads them, found through its own getters.
std::map<std::string, PrefsValue> ValuesOf(const engine::PlayerPrefs& prefs, const nlohmann::json& keys) {
  std::map<std::string, PrefsValue> out;
  for (const auto& item : keys.items()) {
    const std::string& key = item.key();
    if (!prefs.HasKey(key)) continue;
    // A getter of the wrong kind gives its default, so two defaults tell
    // the kind apart from the value.
    if (prefs.GetString(key, "a") != "a" || prefs.GetString(key, "b") != "b") {
      out[key] = prefs.GetString(key);
    } else if (prefs.GetInt(key, 1) != 1 || prefs.GetInt(key, 2) != 2) {
      out[key] = prefs.GetInt(key);
    } else {
      out[key] = prefs.GetFloat(key);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  const std::string_view text = fuzzsupport::Text(data, size);
  // A fresh directory each time: a file set aside stays beside it.
  const std::string dir = fuzzsupport::ScratchDir() + "/prefs";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const std::string path = dir + "/PlayerPrefs.json";
  fuzzsupport::WriteBytes(path, text);

  engine::PlayerPrefs first(path);
  const bool setAside = !std::filesystem::exists(path);
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (setAside) {
    // Only a file that is not a JSON object is set aside, and it is kept whole.
    fuzzsupport::Require(j.is_discarded() || !j.is_object(), "a JSON object was set aside");
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("PlayerPrefs.json.corrupt", 0) != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string aside((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      kept = kept || aside == text;
    }
    fuzzsupport::Require(kept, "a file set aside is not kept as it was");
    return 0;
  }
  fuzzsupport::Require(!j.is_discarded() && j.is_object(), "a file that is not a JSON object was taken");
  const auto before = ValuesOf(first, j);
  first.Save();
  engine::PlayerPrefs second(path);
  const auto after = ValuesOf(second, j);
  for (const auto& [key, value] : before) {
    auto it = after.find(key);
    const float* f = std::get_if<float>(&value);
    if (f && !std::isfinite(*f)) continue;
    fuzzsupport::Require(it != after.end(), "key lost on write and read: " + key);
    fuzzsupport::Require(it->second == value, "value changed on write and read: " + key);
  }
  return 0;
}
