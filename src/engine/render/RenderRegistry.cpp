/*
 * Keeps one list per kind of drawable component and answers a front-end's queries from them.
 * Components add and remove themselves as they are enabled and disabled. Each list getter returns
 * a vector of its own, so changes to the registry during a walk do not alter it, but its raw
 * pointers do not keep the components alive.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace smk {

RenderRegistry& RenderRegistry::Of(Engine& engine) {
    if (auto* r = engine.services().Get<RenderRegistry>()) return *r;
    auto r = std::make_shared<RenderRegistry>(engine);
    engine.services().Set<RenderRegistry>(r);
    // The local shared_ptr ends here, so the returned reference relies on the one held by the
    // services.
    return *r;
}

std::vector<Camera*> RenderRegistry::cameras() const {
    std::vector<Camera*> out = cameras_.Live();
    // Sorts the copy only. The sort must be stable: cameras enabled as A, B, C with depths 0, -1,
    // 0 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* RenderRegistry::mainCamera() const {
    // Goes by list order, not by depth as cameras() does.
    for (Camera* c : cameras_.Live())
        if (c->CompareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

Light* RenderRegistry::sun() const {
    // A light chosen in the settings wins whatever its type or intensity. Get avoids creating the
    // settings just to ask.
    if (auto* settings = engine_.services().Get<RenderSettings>())
        if (Light* chosen = settings->sun.Get()) return chosen;
    Light* best = nullptr;
    // The strict comparison keeps the first of equals: with directional lights of 0.8, 1.2 and 1.2
    // the second is returned.
    for (Light* l : lights_.Live())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

std::vector<Light*> RenderRegistry::lights() const { return lights_.Live(); }
std::vector<Renderer*> RenderRegistry::renderers() const { return renderers_.Live(); }
std::vector<Projector*> RenderRegistry::projectors() const { return projectors_.Live(); }
std::vector<ParticleSystem*> RenderRegistry::particleSystems() const { return particles_.Live(); }
std::vector<ReflectionProbe*> RenderRegistry::reflectionProbes() const { return probes_.Live(); }

// The pointer's static type picks the overload, so a class derived from Renderer lands in
// renderers_ when Renderer::OnEnable passes this.
void RenderRegistry::Add(Camera* c) { cameras_.Add(c); }
void RenderRegistry::Remove(const Camera* c) { cameras_.Remove(c); }
void RenderRegistry::Add(Light* l) { lights_.Add(l); }
void RenderRegistry::Remove(const Light* l) { lights_.Remove(l); }
void RenderRegistry::Add(Renderer* r) { renderers_.Add(r); }
void RenderRegistry::Remove(const Renderer* r) { renderers_.Remove(r); }
void RenderRegistry::Add(Projector* p) { projectors_.Add(p); }
void RenderRegistry::Remove(const Projector* p) { projectors_.Remove(p); }
void RenderRegistry::Add(ParticleSystem* p) { particles_.Add(p); }
void RenderRegistry::Remove(const ParticleSystem* p) { particles_.Remove(p); }
void RenderRegistry::Add(ReflectionProbe* p) { probes_.Add(p); }
void RenderRegistry::Remove(const ReflectionProbe* p) { probes_.Remove(p); }

void RenderRegistry::SetScreenSize(int width, int height) {
    // A size of 0 by 0 becomes 1 by 1, so a ratio of width to height never divides by zero.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

}  // namespace smk
