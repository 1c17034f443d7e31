/*
 * Numbers capture requests with rising ids and keeps a cube texture of the wanted size ready for
 * them, listing the probe in the RenderRegistry while it is enabled.
 */
#include "engine/render/ReflectionProbe.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

void ReflectionProbe::SetResolution(int pixels) { resolution_ = std::clamp(pixels, kMinResolution, kMaxResolution); }

int ReflectionProbe::RenderProbe() {
    // A changed resolution takes effect here, in a new texture; pointers handed out earlier keep
    // the old picture.
    if (!texture_ || texture_->size() != resolution_)
        texture_ = std::make_shared<CubeTexture>(gameObject().name() + " Probe", resolution_);
    return ++requestedId_;
}

void ReflectionProbe::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
    // The id check stops a probe that has already made a request from asking again when
    // re-enabled.
    if (refreshMode == ReflectionProbeRefreshMode::OnAwake && requestedId_ == 0) RenderProbe();
}

void ReflectionProbe::OnDisable() {
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

}  // namespace smk
