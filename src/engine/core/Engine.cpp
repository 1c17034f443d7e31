/*
 * Runs the game frame by frame and looks up scene objects by name, path or tag. Frame takes the
 * number of fixed steps from the clock, runs component calls, systems and routines in a set order,
 * and leaves queued destroys and scene loading until after them. The passes share one registry,
 * whose slots are nulled while calls run and closed up only at the end of Frame. Step and
 * StepSeconds repeat Frame until they are done or Quit was asked for.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace smk {

Engine::Engine(EngineOptions options) {
    if (!options.logToStderr) log_.ClearSinks();
    random_.Seed(options.seed);
    scenes_.AttachEngine(this);
    inspector_.Publish("scene.active", nullptr, [this] { return InspectValue{scenes_.activeSceneName()}; });
    inspector_.Publish("scene.index", nullptr,
                       [this] { return InspectValue{static_cast<long long>(scenes_.activeSceneIndex())}; });
    inspector_.Publish("time.frame", nullptr,
                       [this] { return InspectValue{static_cast<long long>(time_.frameCount())}; });
    inspector_.Publish("time.now", nullptr, [this] { return InspectValue{time_.time()}; });
}

Engine::~Engine() {
    if (!quitRaised_) {
        quitRaised_ = true;
        applicationQuitting.Invoke();
    }
    // Every object gets its OnDisable and OnDestroy while the services are still there.
    std::vector<Ref<GameObject>> all;
    // Handles, not raw pointers: an OnDestroy may remove another root, whose handle then reads
    // null and is skipped by DestroyImmediate.
    for (auto& r : roots_) all.emplace_back(r.get());
    for (auto& ref : all) DestroyImmediate(ref.Get());
    roots_.clear();
    FreeGraveyard();
    // Services go while the engine is whole, so a service that is also a system can unhook itself.
    services_.Clear();
    systems_.clear();
}

void Engine::Quit() {
    quitRequested_ = true;
    if (!quitRaised_) {
        // Set before the event, so a handler that calls Quit again does not raise it twice. The
        // current frame still runs to its end; Step and StepSeconds then stop.
        quitRaised_ = true;
        log_.Info("Application quitting");
        applicationQuitting.Invoke();
    }
}

void Engine::AddSystem(ISystem* system) {
    // Null and repeated systems are ignored, so none is stepped twice. The list does not own its
    // systems: one must be removed before it is deleted.
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(ISystem* system) { std::erase(systems_, system); }

// ---- the frame ----

template <class F>
void Engine::ForEachLive(F&& f) {
    // Components added during the pass start next frame; removed ones leave a null slot.
    const size_t count = registry_.size();
    // Walks by index because a call may add components and reallocate the registry. The state is
    // checked just before each call, so a component switched off earlier in the pass is skipped.
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->isActiveAndEnabled() || !c->hasStarted()) continue;
        f(c);
    }
}

void Engine::RunStarts() {
    // Components made by a Start also start before this frame's updates.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && !startQueue_.empty(); ++round) {
        // Takes the queue away first, since a Start may fill it again. If each Start creates the
        // next of ten components, eight start in this frame and the other two in the next.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->life().startQueued = false;
            // An entry disabled in the meantime is dropped; with startQueued cleared, enabling it
            // later queues it again.
            if (c->life().started || c->life().destroyed || !c->isActiveAndEnabled()) continue;
            c->life().started = true;
            c->Start();
        }
    }
}

void Engine::RunFixedSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        time_.BeginFixedStep();
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->FixedStep(*this);
        routines_.RunFixedPass();
        time_.EndFixedStep();
    }
}

void Engine::Frame(double seconds) {
    const int steps = time_.BeginFrame(seconds);
    // While this is above zero, DestroyImmediate parks objects in the graveyard instead of
    // deleting them under a running call.
    ++dispatchDepth_;
    RunStarts();
    RunFixedSteps(steps);
    ForEachLive([](Component* c) { c->Update(); });
    routines_.RunFramePass();
    ForEachLive([](Component* c) { c->LateUpdate(); });
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->FrameEnd(*this);
    routines_.RunEndOfFramePass();
    --dispatchDepth_;
    RunDeferredDestroys();
    FreeGraveyard();
    scenes_.ProcessPending();
    input_.EndFrame();
    // Comes last because destroys leave null slots, and closing them moves components to other
    // indices, which would upset a running pass.
    CompactRegistry();
}

void Engine::Step(int frames, double seconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(seconds);
}

void Engine::StepSeconds(double seconds, double frameSeconds) {
    // A frame without length would not advance the clock, and the loop below could not end.
    if (frameSeconds <= 0.0) return;
    const int64_t target = time_.unscaledTimeNs() + Time::ToNanoseconds(seconds);
    while (time_.unscaledTimeNs() + Time::kToleranceNs < target && !quitRequested_) Frame(frameSeconds);
}

// ---- finding ----

namespace {
GameObject* FindInTree(GameObject* g, const std::string& name, bool includeInactive) {
    // An inactive object hides its whole subtree unless inactive ones are wanted. The search takes
    // a parent before its children and finishes one child's subtree before the next.
    if (!g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) return nullptr;
    if (g->name() == name) return g;
    for (auto& k : g->children())
        if (GameObject* hit = FindInTree(k.get(), name, includeInactive)) return hit;
    return nullptr;
}

GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path,
                     bool includeInactive) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : roots) {
        if (!r->IsAlive() || r->name() != head) continue;
        // Roots may share a name: if this one lacks the rest of the path, or the hit is inactive
        // and not wanted, the next is tried. "Car/Body/Door" looks for "Body/Door" under each root
        // named "Car".
        GameObject* g = r->Find(path.substr(slash + 1));
        if (g && (includeInactive || g->activeInHierarchy())) return g;
    }
    return nullptr;
}

void CollectTagged(GameObject* g, const std::string& tag, std::vector<GameObject*>& out) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    if (g->tag() == tag) out.push_back(g);
    for (auto& k : g->children()) CollectTagged(k.get(), tag, out);
}
}  // namespace

GameObject* Engine::Find(const std::string& name) const {
    if (name.find('/') != std::string::npos) return FindPath(roots_, name, false);
    for (auto& r : roots_)
        if (GameObject* g = FindInTree(r.get(), name, false)) return g;
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(const std::string& name) const {
    if (name.find('/') != std::string::npos) return FindPath(roots_, name, true);
    for (auto& r : roots_)
        if (GameObject* g = FindInTree(r.get(), name, true)) return g;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) CollectTagged(r.get(), tag, out);
    return out;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

}  // namespace smk
