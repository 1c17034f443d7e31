/*
 * Registers the label with the current overlay while it is enabled; without an overlay nothing
 * happens.
 */
#include "hud/WorldLabel.h"

#include "hud/WorldLabelOverlay.h"

namespace smk {

void WorldLabel::OnEnable() {
    if (WorldLabelOverlay* o = WorldLabelOverlay::Instance) o->Add(this);
}

void WorldLabel::OnDisable() {
    if (WorldLabelOverlay* o = WorldLabelOverlay::Instance) o->Remove(this);
}

}  // namespace smk
