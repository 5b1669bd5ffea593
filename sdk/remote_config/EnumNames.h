#pragma once
// EnumNameTable<E>: the names of an enumeration's members, so that a text
// (a remote value, a setting) can name one. Specialise it beside the
// enumeration:
//
//   template <> struct Tidekit::RemoteConfig::EnumNameTable<Velmora::StageType> {
//     static constexpr std::string_view TypeName = "StageType";
//     static constexpr std::array<std::pair<std::string_view, Velmora::StageType>, 2> Entries{{
//         {"Cotton", Velmora::StageType::Cotton}, {"Laser", Velmora::StageType::Laser}}};
//   };
#include <array>
#include <string_view>
#include <utility>

namespace Tidekit::RemoteConfig {

template <class E>
struct EnumNameTable;

}  // namespace Tidekit::RemoteConfig
