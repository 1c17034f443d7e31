/*
 * Lists a projector in the engine's RenderRegistry while it is enabled, so a renderer can find it.
 */
#include "engine/render/Projector.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

void Projector::OnEnable() { RenderRegistry::Of(engine()).Add(this); }

void Projector::OnDisable() {
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

}  // namespace smk
