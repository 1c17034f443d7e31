/*
 * Keeps the render registry's set of lights matched to the enabled ones.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

void Light::OnEnable() { RenderRegistry::Of(engine()).Add(this); }

void Light::OnDisable() {
    // Get can give null, and then nothing is removed.
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

}  // namespace smk
