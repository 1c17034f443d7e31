/*
 * Rewrites the caption from the scene manager's current grip index on every late update.
 */
#include "hud/GripSwitchLabel.h"

#include "core/GameplaySceneManager.h"
#include "engine/ui/Text.h"

namespace smk {

void GripSwitchLabel::LateUpdate() {
    if (label && GameplaySceneManager::Instance) label->text = Caption(GameplaySceneManager::Instance->carGripIndex);
}

}  // namespace smk
