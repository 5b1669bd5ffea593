#pragma once
// StageObjectLoader: reads a stage object's description from
// assets/stages/<name>.json. The format:
//
//   {
//     "steps":   ["Drill", "Cotton"],        // tool steps in playing order
//     "ear":     "White" | "Black",
//     "dark": false, "gold": false, "vip": false, "tutorial": false,
//     "human":   "Harley",                   // patient of a VIP stage (optional)
//     "targets": [                           // what sits in the ear
//       {"kind": "Katakuso", "u": 0.45, "v": 0.40, "depth": 0.1,
//        "roll": 30, "scale": 1.0, "variant": 2}
//     ]
//   }
//
// (u, v) is the screen fraction at which the target shows in the ear view
// (from the bottom-left); depth moves it down the canal from the plane the
// tools' tips travel in; roll turns it about the view axis in degrees.
// Errors throw ContentError naming the file and the field.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/GameTypes.h"

namespace Velmora {

struct StageTargetDescription {
  std::string kind;
  float u = 0.5f;
  float v = 0.4f;
  float depth = 0;
  float roll = 0;
  float scale = 1;
  int variant = -1;  ///< the kind's own choice (pimples: which kind), -1 by position
};

struct StageDescription {
  std::string name;
  std::vector<StageType> steps;
  EarType ear = EarType::White;
  bool dark = false;
  bool gold = false;
  bool vip = false;
  bool tutorial = false;
  HumanType human = HumanType::Justin;
  std::vector<StageTargetDescription> targets;
};

class StageObjectLoader {
 public:
  /// The resource name of a stage object: "stages/<name>".
  [[nodiscard]] static std::string ResourceName(const std::string& stageObjectName);
  /// Reads and checks the description; throws ContentError.
  [[nodiscard]] static StageDescription Load(const std::string& stageObjectName);
  [[nodiscard]] static StageDescription Parse(const std::string& stageObjectName, const std::string& text);
  /// The stage type that removes targets of `kind`; none for decorations
  /// ("WarWaxDry") and unknown kinds.
  [[nodiscard]] static std::optional<StageType> ToolForKind(const std::string& kind);
  /// Every target kind the loader accepts.
  [[nodiscard]] static const std::vector<std::string>& Kinds();
};

}  // namespace Velmora
