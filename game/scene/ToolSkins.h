#pragma once
// ToolSkins: the looks of the six tools. Each tool has at least three skins
// that differ in colour and shape; Build<Tool>Skins makes them under the
// tool's object and fills the tool's skin list and its per-skin lists.
namespace Velmora {

class BugTweezers;
class CottonSwab;
class Disinfect;
class DrillTool;
class EarHairCutter;
class LaserTherapyTool;

namespace ToolSkins {

inline constexpr int SkinCount = 4;

void BuildCottonSwabSkins(CottonSwab& tool);
void BuildLaserSkins(LaserTherapyTool& tool);
void BuildCutterSkins(EarHairCutter& tool);
void BuildDrillSkins(DrillTool& tool);
void BuildTweezersSkins(BugTweezers& tool);
void BuildDisinfectSkins(Disinfect& tool);
/// Registers the tools' materials (idempotent).
void RegisterMaterials();

}  // namespace ToolSkins
}  // namespace Velmora
