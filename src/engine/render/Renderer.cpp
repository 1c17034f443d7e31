/*
 * Holds a renderer's materials by slot, with owned_ marking the slots whose material belongs to
 * this renderer alone. The shared setters clear the marks. material() and materials() clone a
 * shared material on first access, so edits made through them do not reach other renderers. owned_
 * must stay as long as materials_, because both are indexed by the same slot.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

void Renderer::SetSharedMaterials(MaterialList materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    owned_.front() = false;
}

const Renderer::MaterialList& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Owned slots are skipped so that earlier edits and handed-out pointers stay good; null
        // slots have nothing to clone.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = materials_[i]->Clone();
        owned_[i] = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) return nullptr;
    if (!owned_.front() && materials_.front()) {
        // The copy replaces the shared material in the slot, so sharedMaterial() returns the copy
        // from now on.
        materials_.front() = materials_.front()->Clone();
        owned_.front() = true;
    }
    return materials_.front();
}

void Renderer::SetMaterials(MaterialList materials) {
    materials_ = std::move(materials);
    // The given materials count as owned without being cloned, so later edits go straight to the
    // caller's objects.
    owned_.assign(materials_.size(), true);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    // This call also makes sure slot 0 exists, and it clears the mark, so the mark has to be set
    // afterwards.
    SetSharedMaterial(std::move(material));
    owned_.front() = true;
}

bool Renderer::OwnsMaterial(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < owned_.size() && owned_[static_cast<size_t>(slot)];
}

int Renderer::layer() const { return gameObject().layer(); }

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero); }

Bounds Renderer::LocalToWorld(const Bounds& local) const {
    const Vector3 lo = local.min(), hi = local.max();
    const Transform& t = transform();
    // Starts from a real corner, as an empty box at the origin would stretch the result to include
    // the origin.
    Bounds world(t.TransformPoint(lo), Vector3::zero);
    for (int corner = 1; corner < 8; ++corner) {
        // The three bits of corner choose hi or lo per axis: 5 is binary 101 and gives (hi.x,
        // lo.y, hi.z). All eight are needed because under rotation any corner can become the
        // outermost.
        const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        world.Encapsulate(t.TransformPoint(p));
    }
    return world;
}

void Renderer::OnEnable() { RenderRegistry::Of(engine()).Add(this); }

void Renderer::OnDisable() {
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

}  // namespace smk
