#pragma once
// Hands the scene's reflection cube map to the skinned meshes of a figure (a driver seated in a
// car, say): a tenth of a second after it starts, once, into every `_Cube` of its listed
// renderers' materials. It does not follow later weather changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class SkinnedMeshRenderer;

class SetMaterialCubemapSkinnedMesh : public Component {
public:
    static constexpr double kDelay = 0.1;

    // The skinned renderers among the figure's children; authored.
    std::vector<Ref<SkinnedMeshRenderer>> meshRenders;

    // Authoring: every skinned renderer among the children, in child order.
    void FindMeshRenders();
    // Writes the scene's current reflection into the listed materials now.
    void ApplyCubemap();

    void Start() override;

private:
    Routine Apply();
};

}  // namespace smk
