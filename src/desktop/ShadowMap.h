#pragma once
// The sun's shadow map: a depth picture taken along the sunlight over a sphere that holds the
// camera's view out to the shadow distance. The sphere keeps the picture's size steady while
// the camera turns, and its corner is snapped to whole texels so shadow edges do not crawl as
// the car drives.
#include "desktop/FrameLighting.h"
#include "desktop/MaterialBinder.h"
#include "desktop/RenderTarget.h"
#include "desktop/ViewInfo.h"

namespace smk {

class ShadowMap {
public:
    // Depth behind the sphere kept for casters that stand outside the view (a tall building
    // between the sun and the road).
    static constexpr float kCasterReach = 150.0f;

    ShadowMap();
    // Sets up the light's view for this frame; false when there is nothing to shadow.
    bool Prepare(const FrameLighting& lighting, const ViewInfo& camera, float distance);
    // The sun's view of the sphere, for drawing the casters.
    const ViewInfo& lightView() const { return lightView_; }
    void BeginCasters();
    void EndCasters();
    // What the surface programs need; inactive when Prepare returned false.
    const ShadowBinding& binding() const { return binding_; }

private:
    RenderTarget target_{RenderTarget::Kind::DepthOnly};
    ViewInfo lightView_;
    ShadowBinding binding_;
};

}  // namespace smk
