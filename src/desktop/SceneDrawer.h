#pragma once
// Draws the scene's mesh renderers into one view: picks what the view sees (its layers, the
// camera's per-layer cull distances, the view's frustum), then draws opaque surfaces grouped by
// program and material, and see-through ones after them from the back to the front. Also draws
// the sun's shadow casters.
#include <array>
#include <vector>

#include "desktop/FrameLighting.h"
#include "desktop/GpuMeshCache.h"
#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"
#include "desktop/ViewInfo.h"
#include "engine/render/Bounds.h"

namespace smk {

class Renderer;
class Material;

struct DrawItem {
    const Renderer* renderer = nullptr;
    const GpuMesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    MaterialKind kind = MaterialKind::Standard;
    Matrix4 model;
    std::array<float, 9> normalMatrix{};
    Bounds bounds;
    int layer = 0;
    float distance = 0.0f;
    bool receiveShadows = true;
};

struct DrawLists {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
};

class SceneDrawer {
public:
    SceneDrawer(ProgramLibrary& programs, GpuMeshCache& meshes, MaterialBinder& binder, RenderStats& stats)
        : programs_(programs), meshes_(meshes), binder_(binder), stats_(stats) {}

    // What `view` sees of `renderers`. With `casters`, the shadow casters instead (ShadowsOnly
    // renderers included, renderers that cast no shadow left out).
    DrawLists Collect(const ViewInfo& view, const std::vector<Renderer*>& renderers, bool casters);
    void DrawSurfaces(const std::vector<DrawItem>& items, const ViewInfo& view, const FrameLighting& lighting,
                      const ShadowBinding& shadow, bool transparent);
    void DrawCasters(const std::vector<DrawItem>& items, const ViewInfo& lightView);
    // One indexed draw of an item's submesh (counted).
    void DrawMesh(const DrawItem& item);

private:
    bool Visible(const ViewInfo& view, const Renderer& r, const Bounds& b) const;
    void AddItems(const ViewInfo& view, const Renderer& r, DrawLists& out);

    ProgramLibrary& programs_;
    GpuMeshCache& meshes_;
    MaterialBinder& binder_;
    RenderStats& stats_;
};

}  // namespace smk
