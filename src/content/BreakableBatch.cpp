#include "content/BreakableBatch.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"

namespace smk {

namespace {
bool Standing(const Ref<BatchedLook>& look) {
    const BatchedLook* l = look.Get();
    return l && l->gameObject().activeInHierarchy();
}
}  // namespace

void BreakableBatch::Add(BatchedLook* look) {
    if (!look) return;
    members_.push_back({look, false});
    dirty_ = true;
}

int BreakableBatch::shown() const {
    int n = 0;
    for (const Member& m : members_) n += m.shown ? 1 : 0;
    return n;
}

void BreakableBatch::Gather() {
    gathered_ = true;
    if (GameObject* from = GatherFrom.Get())
        for (BatchedLook* look : from->GetComponentsInChildren<BatchedLook>(true)) Add(look);
}

void BreakableBatch::LateUpdate() {
    if (!gathered_) Gather();
    for (Member& m : members_) {
        const bool now = Standing(m.look);
        if (now != m.shown) dirty_ = true;
        m.shown = now;
    }
    if (dirty_) Rebuild();
}

void BreakableBatch::Rebuild() {
    dirty_ = false;
    ++rebuilds_;
    for (const Ref<GameObject>& old : built_)
        if (GameObject* g = old.Get()) engine().Destroy(g);
    built_.clear();
    StaticBatch batch;
    for (const Member& m : members_) {
        if (!m.shown) continue;
        const BatchedLook& look = *m.look.Get();
        const Transform& t = look.transform();
        const BatchPose at{t.position(), t.rotation(), t.lossyScale()};
        if (look.model) batch.AddModel(engine(), look.model, look.modelPose.Then(at));
        for (const BatchedPart& part : look.parts)
            if (part.mesh && part.material) batch.AddMesh(*part.mesh, 0, part.pose.Then(at), part.material);
    }
    const int before = gameObject().childCount();
    batch.Build(engine(), &gameObject(), gameObject().name(), layer);
    for (int i = before; i < gameObject().childCount(); ++i) {
        GameObject* made = gameObject().GetChild(i);
        made->SetLayer(layer);
        built_.emplace_back(made);
    }
}

}  // namespace smk
