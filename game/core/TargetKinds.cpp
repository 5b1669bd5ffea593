#include "game/core/TargetKinds.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameTypes.h"

#if __has_include("game/tools/EndParts.h") && __has_include("game/tools/Katakuso.h") && \
    __has_include("game/tools/GoldOre.h") && __has_include("game/tools/Worm.h") &&   \
    __has_include("game/tools/Spider.h") && __has_include("game/tools/Pimple.h")
#define VELMORA_TARGET_COMPONENTS 1
#include "game/tools/EndParts.h"
#include "game/tools/GoldOre.h"
#include "game/tools/Katakuso.h"
#include "game/tools/Pimple.h"
#include "game/tools/Spider.h"
#include "game/tools/Worm.h"
#endif

namespace Velmora::TargetKinds {

void Collect(const engine::GameObject& root, ObjectList& ibos, ObjectList& katakusos, ObjectList& goldOres,
             ObjectList& worms, ObjectList& spiders, ObjectList& pimples) {
  root.VisitTree(false, [&](const engine::GameObject& go) {
    auto* self = const_cast<engine::GameObject*>(&go);
#ifdef VELMORA_TARGET_COMPONENTS
    if (go.GetComponent<EndParts>()) ibos.emplace_back(self);
    if (go.GetComponent<Katakuso>()) katakusos.emplace_back(self);
    if (go.GetComponent<GoldOre>()) goldOres.emplace_back(self);
    if (go.GetComponent<Worm>()) worms.emplace_back(self);
    if (go.GetComponent<Spider>()) spiders.emplace_back(self);
    if (go.GetComponent<Pimple>()) pimples.emplace_back(self);
#else
    if (&go == &root) return;
    if (go.CompareTag(Tags::Ibo)) ibos.emplace_back(self);
    if (go.CompareTag(Tags::Katakuso)) katakusos.emplace_back(self);
    if (go.CompareTag(Tags::Worm)) worms.emplace_back(self);
    if (go.CompareTag(Tags::Spider)) spiders.emplace_back(self);
    if (go.CompareTag(Tags::Pimple)) pimples.emplace_back(self);
    (void)goldOres;
#endif
  });
}

}  // namespace Velmora::TargetKinds
