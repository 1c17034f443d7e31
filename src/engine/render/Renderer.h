#pragma once
// What makes an object visible: its materials, shadow flags and layer (taken from the object).
// Each renderer owns its material instances: `materials()` and `material()` clone the shared
// materials on first access and keep the copies, so paint written through them changes this
// renderer only. After that, `sharedMaterials()` lists the instances too, and the desktop
// renderer draws whatever `sharedMaterials()` holds. A renderer is drawn while it is enabled and
// its object active; the render registry lists exactly those.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/resources/Material.h"

namespace smk {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    // ---- shared materials: may be used by many renderers ----
    const MaterialList& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(MaterialList materials);
    // The first slot (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    // Sets the first slot, making the list one long when it was empty.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // ---- this renderer's own instances ----
    // Clones every shared slot not yet owned (null slots stay null) and returns the list.
    const MaterialList& materials();
    std::shared_ptr<Material> material();
    // The given materials become this renderer's own as they are (no further copy is made).
    void SetMaterials(MaterialList materials);
    void SetMaterial(std::shared_ptr<Material> material);
    // True when the slot holds an instance that belongs to this renderer.
    bool OwnsMaterial(int slot) const;
    int materialCount() const { return static_cast<int>(materials_.size()); }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    int layer() const;
    // The world-space box the renderer covers; a point at the object for renderers with nothing to draw.
    virtual Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A box in the object's space carried into the world (the box around its eight posed corners).
    Bounds LocalToWorld(const Bounds& local) const;

private:
    MaterialList materials_;
    std::vector<bool> owned_;
};

}  // namespace smk
