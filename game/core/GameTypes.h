#pragma once
// The game's shared enumerations and tags. Enum value names appear inside
// saved keys ("SelectToolSkinKeyPrefix_Cotton", "ClinicRoomSkin_Chair"), so
// their text forms below are part of the save format: never rename them.
#include <array>
#include <optional>
#include <string_view>

namespace Velmora {

/// A tool step of a stage and the tool used for it.
enum class StageType {
  Cotton = 0,
  Laser = 1,
  Cutter = 2,
  Pick = 3,
  Drill = 4,
  None = 5,
  Coin = 6,
  BugTweezers = 7,
  Disinfect = 8
};
enum class EarInsideType { Default = 0, Single = 1, Multi = 2 };
enum class EarType { Default = 0, White = 1, Black = 2 };
enum class BugType { None = 0, Worm = 1, Spider = 2 };
enum class HumanType {
  Justin = 0,
  Susy = 1,
  Jessy = 2,
  Ozisan = 3,
  AsianFemale = 4,
  JessyUniv = 5,
  SusyPony = 6,
  CatWoman = 7,
  Harley = 8
};
enum class ClinicRoomSkin {
  None = 0,
  Chair = 1,
  Clock = 2,
  Curtain = 3,
  Desk = 4,
  Locker = 5,
  MedicalTrolley = 6,
  MovablePC = 7,
  PC = 8,
  Trash = 9
};
enum class ClinicRoomSkinType { None = 0, Station = 1, Furniture = 2, Dector = 3 };
enum class RoomItemUpgradeType { Default = 0, Money = 1, Reword = 2 };

[[nodiscard]] std::string_view ToString(StageType v);
[[nodiscard]] std::string_view ToString(EarInsideType v);
[[nodiscard]] std::string_view ToString(EarType v);
[[nodiscard]] std::string_view ToString(BugType v);
[[nodiscard]] std::string_view ToString(HumanType v);
[[nodiscard]] std::string_view ToString(ClinicRoomSkin v);
[[nodiscard]] std::string_view ToString(ClinicRoomSkinType v);
[[nodiscard]] std::string_view ToString(RoomItemUpgradeType v);

/// Reads a value by its name ("Drill") or its number ("4").
[[nodiscard]] std::optional<StageType> ParseStageType(std::string_view text);
[[nodiscard]] std::optional<EarType> ParseEarType(std::string_view text);
[[nodiscard]] std::optional<HumanType> ParseHumanType(std::string_view text);
[[nodiscard]] std::optional<ClinicRoomSkin> ParseClinicRoomSkin(std::string_view text);
[[nodiscard]] std::optional<ClinicRoomSkinType> ParseClinicRoomSkinType(std::string_view text);

/// Every clinic-room item in declaration order.
inline constexpr std::array<ClinicRoomSkin, 10> kAllClinicRoomSkins = {
    ClinicRoomSkin::None, ClinicRoomSkin::Chair,  ClinicRoomSkin::Clock,          ClinicRoomSkin::Curtain,
    ClinicRoomSkin::Desk, ClinicRoomSkin::Locker, ClinicRoomSkin::MedicalTrolley, ClinicRoomSkin::MovablePC,
    ClinicRoomSkin::PC,   ClinicRoomSkin::Trash};

/// The six tools that exist in the ear.
inline constexpr std::array<StageType, 6> kToolStageTypes = {StageType::Cotton,      StageType::Laser,
                                                             StageType::Cutter,      StageType::Drill,
                                                             StageType::BugTweezers, StageType::Disinfect};

/// Tags of the targets in the ear, counted by the stage.
namespace Tags {
inline constexpr std::string_view Prokuso = "prokuso";    // flaky wax
inline constexpr std::string_view Katakuso = "katakuso";  // hard wax
inline constexpr std::string_view Ibo = "Ibo";            // wart
inline constexpr std::string_view Earhair = "Earhair";
inline constexpr std::string_view Worm = "Worm";
inline constexpr std::string_view Spider = "Spider";
inline constexpr std::string_view Pimple = "Pimple";
// Tags of the tools' contact volumes.
inline constexpr std::string_view CottonSwab = "CottonSwab";
inline constexpr std::string_view LaserPick = "LaserPick";
inline constexpr std::string_view CutterPick = "CutterPick";
inline constexpr std::string_view DrillTool = "DrillTool";
inline constexpr std::string_view Tweezers = "Tweezers";
inline constexpr std::string_view Disinfect = "Disinfect";
inline constexpr std::string_view Earpick = "Earpick";
inline constexpr std::string_view IboCotton = "IboCotton";
inline constexpr std::string_view IboTweezers = "IboTweezers";
inline constexpr std::string_view IboCutter = "IboCutter";
}  // namespace Tags

}  // namespace Velmora
