#pragma once
// The engine context: owns the scene objects, the clock, the random generator, the routine
// scheduler, the scenes and the services, and runs the frame:
//   Start of new components, fixed steps (FixedUpdate, systems' physics step, contact calls,
//   fixed-step routines), Update, routines, LateUpdate, systems' frame work (audio, rendering),
//   end-of-frame routines, deferred destroys, scene load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Inspector.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace smk {

class Engine;

// Engine-wide work that is not a component: the physics world, audio output, a renderer.
class ISystem {
public:
    virtual ~ISystem() = default;
    // After every FixedUpdate of a fixed step: step the world and deliver its calls.
    virtual void FixedStep(Engine&) {}
    // After LateUpdate, once per frame.
    virtual void FrameEnd(Engine&) {}
    // Before the objects of the old scene are destroyed by a scene load.
    virtual void SceneUnloading(Engine&) {}
};

struct EngineOptions {
    uint64_t seed = 0;
    bool logToStderr = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    Services& services() { return services_; }
    Inspector& inspector() { return inspector_; }
    Input& input() { return input_; }

    // ---- objects ----
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destruction at the end of the frame (or after the delay in game seconds).
    void Destroy(GameObject* obj, double delaySeconds = 0.0);
    void Destroy(Component* c);
    // Destruction now: the object's calls run and its Refs read as null at once.
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // An active object by name (or a path "Root/Child").
    GameObject* Find(const std::string& name) const;
    GameObject* FindIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* FindWithTag(const std::string& tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- frames ----
    void Frame(double seconds);
    void Step(int frames, double seconds);
    // Frames of `frameSeconds` until at least `seconds` of real time have passed.
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    void AddSystem(ISystem* system);
    void RemoveSystem(ISystem* system);

    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // Raised once when the application ends (Quit, or the engine going away).
    Event<> applicationQuitting;

    // While a scope is open, new components wait for its end before Awake and OnEnable, so a
    // template or a scene is wholly built before any of its components runs.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : e_(e) { e_.BeginBuild(); }
        ~BuildScope() { e_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& e_;
    };
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // ---- called by objects and components ----
    void ComponentAttached(Component* c);
    void HierarchyActiveChanged(GameObject* obj);
    void ComponentEnabledChanged(Component* c);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void UnloadSceneObjects();
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    void AddRoot(std::unique_ptr<GameObject> obj);
    int dispatchDepth() const { return dispatchDepth_; }

private:
    template <class T> static void Collect(const GameObject& g, std::vector<T*>& out, bool includeInactive, bool first);
    void RefreshComponent(Component* c);
    void RefreshTree(GameObject* obj);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunStarts();
    void RunFixedSteps(int steps);
    template <class F> void ForEachLive(F&& f);
    void RunDeferredDestroys();
    void DestroyTree(GameObject* obj);
    void FreeObject(GameObject* obj);
    void FreeGraveyard();
    void CompactRegistry();

    Log log_;
    Time time_;
    Random random_;
    RoutineScheduler routines_{time_, log_};
    SceneManager scenes_;
    Services services_;
    Inspector inspector_;
    Input input_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> registry_;  // awoken components in creation order; null where removed
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> buildQueue_;
    struct DelayedDestroy {
        Ref<GameObject> obj;
        int64_t atNs;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<ISystem*> systems_;
    int buildDepth_ = 0;
    int dispatchDepth_ = 0;
    bool registryDirty_ = false;
    bool quitRequested_ = false;
    bool quitRaised_ = false;
};

// ---- templates ----
template <class T>
void Engine::Collect(const GameObject& g, std::vector<T*>& out, bool includeInactive, bool first) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    if (g.pendingDestroy && !g.IsAlive()) return;
    for (auto& c : g.components()) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (first) return;
        }
    }
    for (auto& child : g.children()) {
        Collect(*child, out, includeInactive, first);
        if (first && !out.empty()) return;
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
        if (!r->IsAlive()) continue;
        Collect(*r, out, includeInactive, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& r : roots_)
        if (r->IsAlive()) Collect(*r, out, includeInactive, false);
    return out;
}

}  // namespace smk
