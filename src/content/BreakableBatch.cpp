/*
 * Keeps the merged meshes in step with the props that still stand. Add files each look under a map
 * cell; LateUpdate gathers late props once, compares each member's standing state with the one
 * last recorded, and rebuilds the cells where it changed. Members are not removed, so the indices
 * held by the cells stay valid as the list grows.
 */
#include "content/BreakableBatch.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace smk {

namespace {
bool Standing(const Ref<BatchedLook>& look) {
    const BatchedLook* l = look.Get();
    // A look switched off belongs to a prop that now draws itself (a loose prop once hit).
    return l && l->enabled() && l->gameObject().activeInHierarchy();
}
}  // namespace

void BreakableBatch::Add(BatchedLook* look) {
    if (!look) return;
    const Vector3 at = look->transform().position();
    // floor, unlike a bare cast, keeps negative positions apart: with cellSize 200, x -50 falls in
    // cell -1 and x 50 in cell 0. The cell is chosen once, so a prop that moves later stays in it.
    const std::pair<int, int> key =
        cellSize > 0.0f ? std::pair<int, int>{static_cast<int>(std::floor(at.x / cellSize)), static_cast<int>(std::floor(at.z / cellSize))}
                        : std::pair<int, int>{0, 0};
    Cell& cell = cells_[key];
    cell.members.push_back(members_.size());
    cell.dirty = true;
    members_.push_back({look, false});
}

int BreakableBatch::shown() const {
    int n = 0;
    for (const Member& m : members_) n += m.shown ? 1 : 0;
    return n;
}

int BreakableBatch::meshes() const {
    int n = 0;
    for (const auto& [key, cell] : cells_) n += static_cast<int>(cell.built.size());
    return n;
}

int BreakableBatch::vertexCount() const {
    int n = 0;
    for (const auto& [key, cell] : cells_)
        for (const Ref<GameObject>& g : cell.built)
            if (const GameObject* obj = g.Get())
                if (const MeshFilter* f = obj->GetComponent<MeshFilter>(); f && f->sharedMesh())
                    n += f->sharedMesh()->vertexCount();
    return n;
}

// Runs once, as the flag is not cleared again; a look created later has to be handed to Add.
void BreakableBatch::Gather() {
    gathered_ = true;
    if (GameObject* from = GatherFrom.Get())
        for (BatchedLook* look : from->GetComponentsInChildren<BatchedLook>(true)) Add(look);
}

void BreakableBatch::LateUpdate() {
    if (!gathered_) Gather();
    int index = 0;
    for (auto& [key, cell] : cells_) {
        for (size_t i : cell.members) {
            Member& m = members_[i];
            const bool now = Standing(m.look);
            if (now != m.shown) cell.dirty = true;
            m.shown = now;
        }
        // Runs after the whole cell has been checked, because Rebuild goes by the `shown` flags
        // alone.
        if (cell.dirty) Rebuild(cell, index);
        ++index;
    }
}

void BreakableBatch::Rebuild(Cell& cell, int index) {
    cell.dirty = false;
    ++rebuilds_;
    for (const Ref<GameObject>& old : cell.built)
        if (GameObject* g = old.Get()) engine().Destroy(g);
    cell.built.clear();
    StaticBatch batch;
    for (size_t i : cell.members) {
        const Member& m = members_[i];
        if (!m.shown) continue;
        // `shown` is true only if Standing found the look earlier in this LateUpdate, so Get does
        // not return null here.
        const BatchedLook& look = *m.look.Get();
        const Transform& t = look.transform();
        const BatchPose at{t.position(), t.rotation(), t.lossyScale()};
        if (look.model) batch.AddModel(engine(), look.model, look.modelPose.Then(at));
        for (const BatchedPart& part : look.parts)
            if (part.mesh && part.material) batch.AddMesh(*part.mesh, 0, part.pose.Then(at), part.material);
    }
    // Build hangs its new objects under this one, so the children past this count are the new
    // ones. It is taken after the Destroy calls, so that they cannot shift it.
    const int before = gameObject().childCount();
    batch.Build(engine(), &gameObject(), gameObject().name() + "_" + std::to_string(index), layer);
    for (int i = before; i < gameObject().childCount(); ++i) {
        GameObject* made = gameObject().GetChild(i);
        made->SetLayer(layer);
        cell.built.emplace_back(made);
    }
}

}  // namespace smk
