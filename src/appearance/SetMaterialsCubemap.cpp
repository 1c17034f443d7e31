#include "appearance/SetMaterialsCubemap.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace smk {

namespace {

bool UnderNameTag(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o && o != root; o = o->parent()) {
        if (o->name() == SetMaterialsCubemap::kNameTagObjectName) return true;
    }
    return false;
}

}  // namespace

std::vector<MeshRenderer*> SetMaterialsCubemap::getMeshRenders() const {
    std::vector<MeshRenderer*> out;
    for (const Ref<MeshRenderer>& r : meshRenders) {
        if (MeshRenderer* m = r.Get()) out.push_back(m);
    }
    return out;
}

void SetMaterialsCubemap::FindMeshrenders() {
    meshRenders.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (!UnderNameTag(&r->gameObject(), &gameObject())) meshRenders.emplace_back(r);
    }
}

}  // namespace smk
