/*
 * Sorts the objects below a root into one list per kind in a single walk, judging each by the
 * components it carries.
 */
#include "game/core/TargetKinds.h"

#include "engine/scene/GameObject.h"
#include "game/tools/EndParts.h"
#include "game/tools/GoldOre.h"
#include "game/tools/Katakuso.h"
#include "game/tools/Pimple.h"
#include "game/tools/Spider.h"
#include "game/tools/Worm.h"

namespace Velmora::TargetKinds {

void Collect(const engine::GameObject& root, ObjectList& ibos, ObjectList& katakusos, ObjectList& goldOres,
             ObjectList& worms, ObjectList& spiders, ObjectList& pimples) {
  root.VisitTree(false, [&](const engine::GameObject& go) {
    auto* self = const_cast<engine::GameObject*>(&go);
    // The tests are independent, so an object with two of these components enters both lists.
    // Entries are appended: a list that already holds objects keeps them.
    if (go.GetComponent<EndParts>()) ibos.emplace_back(self);
    if (go.GetComponent<Katakuso>()) katakusos.emplace_back(self);
    if (go.GetComponent<GoldOre>()) goldOres.emplace_back(self);
    if (go.GetComponent<Worm>()) worms.emplace_back(self);
    if (go.GetComponent<Spider>()) spiders.emplace_back(self);
    if (go.GetComponent<Pimple>()) pimples.emplace_back(self);
  });
}

}  // namespace Velmora::TargetKinds
