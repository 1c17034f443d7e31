#pragma once
// The 32 layers of the physics world: their names and which pairs of layers collide.
// The built-in names sit at their usual places; the game names its own layers (road, cars,
// traffic, props...) in the free slots when its scenes are set up.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace smk {

class PhysicsLayers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    // Every layer but "Ignore Raycast": what a query looks at when no mask is given.
    static constexpr LayerMask kDefaultRaycastLayers = ~LayerMask::FromLayer(kIgnoreRaycast);

    PhysicsLayers();

    // -1 for a name no layer carries (the empty name included).
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed or out-of-range layer.
    const std::string& LayerToName(int layer) const;
    // Names a free slot; an out-of-range layer is ignored. Returns whether the name was set.
    bool SetLayerName(int layer, std::string name);
    // The mask of the named layers; names that match no layer add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    // Whether bodies on layers a and b pass through each other (symmetric). Out-of-range
    // layers are ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that a body on `layer` collides with.
    LayerMask CollisionMask(int layer) const;
    // Bumped on every change of the matrix, so the world knows to refresh its filters.
    uint32_t matrixRevision() const { return revision_; }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

    std::array<std::string, LayerMask::kLayerCount> names_;
    std::array<uint32_t, LayerMask::kLayerCount> collides_{};
    uint32_t revision_ = 0;
};

}  // namespace smk
