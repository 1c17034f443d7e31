/*
 * Keeps the layer names and, per layer, a 32-bit row of the layers it collides with. Rows are
 * changed in pairs, so the table stays symmetric and either layer's row answers for both. Calls
 * with an invalid layer change nothing.
 */
#include "engine/physics/PhysicsLayers.h"

namespace smk {

namespace {
const std::string kNoName;
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
    names_[kTransparentFX] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[kWater] = "Water";
    names_[kUI] = "UI";
    collides_.fill(~0u);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerMask::kLayerCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return Valid(layer) ? names_[static_cast<size_t>(layer)] : kNoName;
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!Valid(layer)) return false;
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    // An unknown name gives layer -1, which FromLayer turns into the empty mask, so it adds
    // nothing.
    for (std::string_view n : names) mask = mask | LayerMask::FromLayer(NameToLayer(n));
    return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) return;
    const uint32_t bitA = LayerMask::FromLayer(a).value();
    const uint32_t bitB = LayerMask::FromLayer(b).value();
    auto& rowA = collides_[static_cast<size_t>(a)];
    auto& rowB = collides_[static_cast<size_t>(b)];
    if (ignore) {
        // For layers 4 and 8, row 4 loses bit 8 and row 8 loses bit 4.
        rowA &= ~bitB;
        rowB &= ~bitA;
    } else {
        rowA |= bitB;
        rowB |= bitA;
    }
    // Rises on each valid call, even when the bits already had the wanted state.
    ++revision_;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (collides_[static_cast<size_t>(a)] & LayerMask::FromLayer(b).value()) == 0u;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    return Valid(layer) ? LayerMask(collides_[static_cast<size_t>(layer)]) : LayerMask::Nothing();
}

}  // namespace smk
