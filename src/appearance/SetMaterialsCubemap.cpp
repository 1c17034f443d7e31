/*
 * Keeps the list of a car's mesh renderers and writes the scene's custom reflection into their
 * materials. FindMeshrenders fills the list, getMeshRenders turns it into live pointers, and both
 * the reflection code and ForEachMaterialWith go through that. A menu car gets its reflection
 * through the delayed Apply routine; any other car subscribes to weather changes in Start and is
 * unsubscribed in OnDestroy.
 */
#include "appearance/SetMaterialsCubemap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Material.h"
#include "environment/WeatherManager.h"

namespace smk {

namespace {

// Climbs from the object itself towards the root and stops before testing the root, so the car's
// own name never counts. For car > PlayerNickname > label, the label fails the first test and its
// parent matches.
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

void SetMaterialsCubemap::GetView() { view = GetComponent<NetworkView>(); }

void SetMaterialsCubemap::GetShadowProjector() {
    shadowProjector = gameObject().GetComponentInChildren<Projector>(true);
}

void SetMaterialsCubemap::SetMaterialCubemap() {
    // A repeated request restarts the wait, so at most one routine is pending.
    if (apply_.Running()) StopRoutine(apply_);
    apply_ = StartRoutine(Apply());
}

Routine SetMaterialsCubemap::Apply() {
    co_await WaitForEndOfFrame();
    if (!IsMenu) co_await WaitForSeconds(kDriveApplyDelay);
    SetMaterialsCubemapMobile();
}

void SetMaterialsCubemap::SetMaterialsCubemapMobile() {
    std::shared_ptr<CubeTexture> cube = RenderSettings::Of(engine()).customReflection;
    if (!cube) return;  // no reflection captured yet: the paint keeps what it has
    for (MeshRenderer* r : getMeshRenders()) {
        for (const std::shared_ptr<Material>& m : r->materials()) {
            if (m && m->HasProperty(kCubeProperty)) m->SetCube(kCubeProperty, cube);
        }
    }
}

void SetMaterialsCubemap::Start() {
    if (IsMenu) {
        SetMaterialCubemap();
        return;
    }
    if (WeatherManager* w = WeatherManager::Instance) {
        weather_ = w;
        weatherSub_ = w->OnWeatherChange.Subscribe([this] { SetMaterialsCubemapMobile(); });
    }
}

void SetMaterialsCubemap::OnDestroy() {
    // weather_ is set only when Start subscribed, so a menu car has nothing to undo here.
    if (WeatherManager* w = weather_.Get()) w->OnWeatherChange.Unsubscribe(weatherSub_);
    weather_ = nullptr;
}

void ForEachMaterialWith(SetMaterialsCubemap* manager, const char* property, const std::function<void(Material&)>& write) {
    if (!manager) return;
    for (MeshRenderer* r : manager->getMeshRenders()) {
        for (const std::shared_ptr<Material>& m : r->materials()) {
            if (m && m->HasProperty(property)) write(*m);
        }
    }
}

}  // namespace smk
