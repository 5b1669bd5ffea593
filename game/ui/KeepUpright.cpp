/*
 * Sets the world rotation, not the local one, so parents' turns drop out.
 */
#include "game/ui/KeepUpright.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Velmora {

void KeepUpright::Straighten() { transform().set_rotation(engine::math::Identity()); }

}  // namespace Velmora
