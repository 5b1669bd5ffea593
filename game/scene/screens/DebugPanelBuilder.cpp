/*
 * Lays out a column of test buttons on the HUD and binds each to a method of one DebugUI
 * component. A local table pairs labels with actions, and one loop turns its rows into buttons, so
 * a new command needs a row here and a method on DebugUI.
 */
#include "game/scene/screens/DebugPanelBuilder.h"

#include <array>
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/DebugUI.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using namespace UiKit;

DebugUI& DebugPanelBuilder::Build(engine::Transform& hud, std::vector<engine::Ref<engine::CanvasGroup>> groups) {
  engine::GameObject& panel = Node("DebugUI", hud, {0, 0}, {70, 330}, {120, 420});
  auto& debug = panel.AddComponent<DebugUI>();
  // The panel only takes over the list; which groups get hidden is decided by the caller.
  debug.CanvasGroups = std::move(groups);
  struct Entry {
    const char* label;
    std::function<void(DebugUI&)> fn;
  };
  const std::array<Entry, 8> entries{{{"Hide UI", [](DebugUI& d) { d.OnClickHideUI(); }},
                                      {"Skin", [](DebugUI& d) { d.OnClickNextSkin(); }},
                                      {"Unlock", [](DebugUI& d) { d.OnClickUnlockAllSkin(); }},
                                      {"Fog S-", [](DebugUI& d) { d.OnClickFogStart(-1); }},
                                      {"Fog S+", [](DebugUI& d) { d.OnClickFogStart(1); }},
                                      {"Fog E-", [](DebugUI& d) { d.OnClickFogEnd(-1); }},
                                      {"Fog E+", [](DebugUI& d) { d.OnClickFogEnd(1); }},
                                      {"Ear", [](DebugUI& d) { d.OnClickNextEar(); }}}};
  for (size_t i = 0; i < entries.size(); ++i) {
    auto fn = entries[i].fn;
    // Rows are 52 apart for buttons 44 high, a gap of 8. The first sits at -26 and the eighth at
    // -26 - 52 * 7 = -390; a ninth would land at -442, past the panel's height of 420, which would
    // then have to grow.
    MakeButton(std::string("Debug") + entries[i].label, panel.transform(), kTop, {0, -26 - 52 * static_cast<float>(i)},
               {116, 44}, entries[i].label, WithAlpha(Palette::Ink, 0.7f), On(debug, [fn](DebugUI& d) { fn(d); }), 20);
  }
  return debug;
}

}  // namespace Velmora
