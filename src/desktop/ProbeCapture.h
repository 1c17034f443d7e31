#pragma once
// Fills reflection probes: each probe that asked for a picture (or refreshes every frame) gets
// the scene drawn from its place into the six faces of its cube map, which is then both read back
// into the probe's engine texture (so the weather can copy it into the scene's reflection) and
// kept on the GPU for whatever material reflects it. Each probe draws into two cube maps in turn,
// so the surfaces it sees (car paint reflecting this very probe) read last capture's picture
// rather than the one being drawn.
#include <memory>
#include <vector>

#include "desktop/GpuTextureCache.h"
#include "desktop/RenderTarget.h"
#include "desktop/ViewRenderer.h"
#include "engine/core/Ref.h"

namespace smk {

class ReflectionProbe;

class ProbeCapture {
public:
    ProbeCapture(ViewRenderer& views, GpuTextureCache& textures, RenderStats& stats)
        : views_(views), textures_(textures), stats_(stats) {}

    // Renders every probe that needs it; returns how many were captured.
    int CaptureDue(const std::vector<ReflectionProbe*>& probes, const SceneContent& content, const FrameLighting& lighting,
                   const ShadowBinding& shadow, uint64_t& stamp, double timeSeconds);
    // The way each cube face looks, in +x, -x, +y, -y, +z, -z order (forward and up).
    static ViewInfo FaceView(int face, const Vector3& position, float nearClip, float farClip);

private:
    void Capture(ReflectionProbe& probe, const SceneContent& content, const FrameLighting& lighting,
                 const ShadowBinding& shadow, uint64_t& stamp, double timeSeconds);

    ViewRenderer& views_;
    GpuTextureCache& textures_;
    RenderStats& stats_;
    struct Slot {
        Ref<ReflectionProbe> probe;
        std::unique_ptr<RenderTarget> targets[2];
        int next = 0;
        bool captured = false;
    };
    Slot& SlotOf(ReflectionProbe& probe);
    std::vector<Slot> slots_;
};

}  // namespace smk
