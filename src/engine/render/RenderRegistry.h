#pragma once
// Everything the desktop front-end draws, as live lists it can walk each frame: cameras (in draw
// order), lights, renderers, projectors, particle systems and reflection probes. A component is
// listed from its OnEnable to its OnDisable, so the lists hold exactly what is enabled on active
// objects. Headless nothing draws them, but tests and the headless runner can read them.
// Also holds the size of the screen the front-end draws to (cameras project onto it).
#include <vector>

#include "engine/render/ComponentList.h"

namespace smk {

class Engine;
class Camera;
class Light;
class Renderer;
class Projector;
class ParticleSystem;
class ReflectionProbe;

class RenderRegistry {
public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;

    // The engine's registry, made on first use.
    static RenderRegistry& Of(Engine& engine);
    explicit RenderRegistry(Engine& engine) : engine_(engine) {}

    // Sorted by depth; cameras of equal depth keep the order they were enabled in.
    std::vector<Camera*> cameras() const;
    // The first enabled camera tagged "MainCamera", or null.
    Camera* mainCamera() const;
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    std::vector<Projector*> projectors() const;
    std::vector<ParticleSystem*> particleSystems() const;
    std::vector<ReflectionProbe*> reflectionProbes() const;
    // The render settings' sun when it is set and alive, else the brightest enabled directional
    // light (the first of equals), else null.
    Light* sun() const;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Sizes below one pixel are raised to one.
    void SetScreenSize(int width, int height);

    // ---- called by the components ----
    void Add(Camera* c);
    void Remove(const Camera* c);
    void Add(Light* l);
    void Remove(const Light* l);
    void Add(Renderer* r);
    void Remove(const Renderer* r);
    void Add(Projector* p);
    void Remove(const Projector* p);
    void Add(ParticleSystem* p);
    void Remove(const ParticleSystem* p);
    void Add(ReflectionProbe* p);
    void Remove(const ReflectionProbe* p);

private:
    Engine& engine_;
    ComponentList<Camera> cameras_;
    ComponentList<Light> lights_;
    ComponentList<Renderer> renderers_;
    ComponentList<Projector> projectors_;
    ComponentList<ParticleSystem> particles_;
    ComponentList<ReflectionProbe> probes_;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace smk
