/*
 * Turns enum values into names and text back into enum values, with one name table per enum in
 * which a value's index equals its number. ToString goes through NameAt and the parsers through
 * ParseByName, so both directions read the same tables. EarInsideType, BugType and
 * RoomItemUpgradeType are only written out here, not parsed.
 */
#include "game/core/GameTypes.h"

#include <charconv>

namespace Velmora {
namespace {

// Exact, case-sensitive names are tried before numbers, so "Drill" matches and "drill" does not.
// The matching index is cast straight to E, which holds only while the enum counts up from 0
// without gaps.
template <class E, size_t N>
std::optional<E> ParseByName(std::string_view text, const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<E>(i);
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text and lie inside the table. For StageType "4" gives Drill,
  // while "4x" leaves a character unread, "9" is past the nine names and "-1" is negative, so
  // those three give nullopt.
  if (ec == std::errc() && p == text.data() + text.size() && !text.empty() && v >= 0 && v < static_cast<int>(N))
    return static_cast<E>(v);
  return std::nullopt;
}

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int i) {
  // A value outside the table yields "Unknown", which no table contains, so the parsers reject it.
  return i >= 0 && i < static_cast<int>(N) ? names[static_cast<size_t>(i)] : std::string_view("Unknown");
}

// Each table must keep the order of its enum: a name moved or inserted here shifts both the text
// and the parsed value of the entries after it.
constexpr std::array<std::string_view, 9> kStageType = {"Cotton", "Laser", "Cutter",      "Pick",     "Drill",
                                                        "None",   "Coin",  "BugTweezers", "Disinfect"};
constexpr std::array<std::string_view, 3> kEarInside = {"Default", "Single", "Multi"};
constexpr std::array<std::string_view, 3> kEarType = {"Default", "White", "Black"};
constexpr std::array<std::string_view, 3> kBugType = {"None", "Worm", "Spider"};
constexpr std::array<std::string_view, 9> kHumanType = {"Justin",    "Susy",     "Jessy",    "Ozisan", "AsianFemale",
                                                        "JessyUniv", "SusyPony", "CatWoman", "Harley"};
constexpr std::array<std::string_view, 10> kClinicRoomSkin = {
    "None", "Chair", "Clock", "Curtain", "Desk", "Locker", "MedicalTrolley", "MovablePC", "PC", "Trash"};
constexpr std::array<std::string_view, 4> kClinicRoomSkinType = {"None", "Station", "Furniture", "Dector"};
constexpr std::array<std::string_view, 3> kRoomItemUpgradeType = {"Default", "Money", "Reword"};

}  // namespace

std::string_view ToString(StageType v) { return NameAt(kStageType, static_cast<int>(v)); }
std::string_view ToString(EarInsideType v) { return NameAt(kEarInside, static_cast<int>(v)); }
std::string_view ToString(EarType v) { return NameAt(kEarType, static_cast<int>(v)); }
std::string_view ToString(BugType v) { return NameAt(kBugType, static_cast<int>(v)); }
std::string_view ToString(HumanType v) { return NameAt(kHumanType, static_cast<int>(v)); }
std::string_view ToString(ClinicRoomSkin v) { return NameAt(kClinicRoomSkin, static_cast<int>(v)); }
std::string_view ToString(ClinicRoomSkinType v) { return NameAt(kClinicRoomSkinType, static_cast<int>(v)); }
std::string_view ToString(RoomItemUpgradeType v) { return NameAt(kRoomItemUpgradeType, static_cast<int>(v)); }

std::optional<StageType> ParseStageType(std::string_view t) { return ParseByName<StageType>(t, kStageType); }
std::optional<EarType> ParseEarType(std::string_view t) { return ParseByName<EarType>(t, kEarType); }
std::optional<HumanType> ParseHumanType(std::string_view t) { return ParseByName<HumanType>(t, kHumanType); }
std::optional<ClinicRoomSkin> ParseClinicRoomSkin(std::string_view t) {
  return ParseByName<ClinicRoomSkin>(t, kClinicRoomSkin);
}
std::optional<ClinicRoomSkinType> ParseClinicRoomSkinType(std::string_view t) {
  return ParseByName<ClinicRoomSkinType>(t, kClinicRoomSkinType);
}

}  // namespace Velmora
