#pragma once
// Draws the scene's sky material behind everything that was drawn, where the depth buffer is
// still empty (after the opaque surfaces, so the sky's pixels are only paid for where it shows).
// The clouds come from a tiling noise picture made once at start.
#include "desktop/FrameLighting.h"
#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"
#include "desktop/ViewInfo.h"

namespace smk {

class SkyPass {
public:
    static constexpr int kNoiseSize = 256;

    SkyPass(ProgramLibrary& programs, MaterialBinder& binder, RenderStats& stats);
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void Draw(const ViewInfo& view, const FrameLighting& lighting);
    // 1: the broad cloud layer alone, from its nearest mip level (a CPU rasterizer's sky); 2: both.
    void SetCloudLayers(int layers) { cloudLayers_ = layers <= 1 ? 1 : 2; }

    // Tiling fractal value noise in 0..255, `size` by `size`, the same for every run.
    static std::vector<uint8_t> CloudNoise(int size);

private:
    ProgramLibrary& programs_;
    MaterialBinder& binder_;
    RenderStats& stats_;
    GLuint noise_ = 0;
    GLuint vao_ = 0;
    int cloudLayers_ = 2;
};

}  // namespace smk
