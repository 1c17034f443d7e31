// The engine's side of object and component lifecycles: creation, activation, destruction.
#include <algorithm>

#include "engine/core/Engine.h"

namespace smk {

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    // A dead parent counts as none, and the object becomes a root of the active scene.
    if (parent && parent->IsAlive()) {
        parent->AdoptChild(std::move(obj));
    } else {
        raw->rootScene = scenes_.activeSceneHandle();
        roots_.push_back(std::move(obj));
    }
    return raw;
}

std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Engine::AddRoot(std::unique_ptr<GameObject> obj) {
    obj->SetParentPointerForEngine(nullptr);
    // Without a parent, only the object's own flag decides. This sets the state but runs no
    // component calls.
    obj->SetActiveInHierarchyForEngine(obj->activeSelf());
    // Scene 0 would exempt the root from UnloadSceneObjects, so one arriving without a scene joins
    // the active one.
    if (obj->rootScene == 0 && !obj->pendingDestroy) obj->rootScene = scenes_.activeSceneHandle();
    roots_.push_back(std::move(obj));
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    // Scene 0 marks a root to be kept. Unloading works on whole roots, so asking for a child keeps
    // its entire tree.
    obj->rootScene = 0;
}

void Engine::ComponentAttached(Component* c) {
    if (buildDepth_ > 0) {
        buildQueue_.push_back(c);
        return;
    }
    RefreshComponent(c);
}

void Engine::EndBuild() {
    // Only the outermost scope releases the queue: with two open, the first end leaves depth 1 and
    // returns, the second reaches 0.
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // Emptied before the calls, because an Awake may open a build scope of its own and queue more
    // components.
    std::vector<Ref<Component>> queue = std::move(buildQueue_);
    buildQueue_.clear();
    for (auto& ref : queue)
        if (Component* c = ref.Get()) RefreshComponent(c);
}

void Engine::Register(Component* c) {
    c->life().registryIndex = static_cast<int>(registry_.size());
    registry_.push_back(c);
}

void Engine::Unregister(Component* c) {
    int i = c->life().registryIndex;
    if (i >= 0 && static_cast<size_t>(i) < registry_.size() && registry_[static_cast<size_t>(i)] == c) {
        // Nulled rather than erased, so a running pass and the other components' stored indices
        // stay valid until CompactRegistry.
        registry_[static_cast<size_t>(i)] = nullptr;
        registryDirty_ = true;
    }
    c->life().registryIndex = -1;
}

// Brings a component in line with its flags and its object's state. Awake runs once, when the
// object is first active, even for a disabled component; OnEnable and OnDisable run only when the
// wanted state differs from the current one, so repeated calls do no harm.
void Engine::RefreshComponent(Component* c) {
    auto& life = c->life();
    if (life.destroyed || !c->IsAlive()) return;
    const bool active = c->gameObject().activeInHierarchy();
    if (!active) routines_.StopAll(c);  // an inactive object runs no routines
    if (!life.awoken) {
        if (!active || buildDepth_ > 0) return;
        // Set before the call, so a state change made inside Awake comes back here without a
        // second Awake.
        life.awoken = true;
        Register(c);
        c->Awake();
        if (life.destroyed) return;
    }
    // Read afresh, since Awake may have switched the object or the component off.
    const bool want = c->gameObject().activeInHierarchy() && c->enabled();
    if (want && !c->isActiveAndEnabled()) {
        c->SetEnabledStateForEngine(true);
        // The queued flag keeps one entry when a component is disabled and enabled again before
        // its Start.
        if (!life.started && !life.startQueued) {
            life.startQueued = true;
            startQueue_.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->isActiveAndEnabled()) {
        c->SetEnabledStateForEngine(false);
        c->OnDisable();
    }
}

void Engine::ComponentEnabledChanged(Component* c) { RefreshComponent(c); }

void Engine::HierarchyActiveChanged(GameObject* obj) { RefreshTree(obj); }

void Engine::RefreshTree(GameObject* obj) {
    if (!obj->IsAlive()) return;
    GameObject* parent = obj->parent();
    // The parent's state must already be up to date, which is why the walk goes from the top down.
    obj->SetActiveInHierarchyForEngine(obj->activeSelf() && (!parent || parent->activeInHierarchy()));
    // Callbacks may add or remove components and children: walk a snapshot of handles.
    std::vector<Ref<Component>> comps;
    for (auto& c : obj->components()) comps.emplace_back(c.get());
    for (auto& ref : comps)
        if (Component* c = ref.Get()) RefreshComponent(c);
    std::vector<Ref<GameObject>> kids;
    for (auto& k : obj->children()) kids.emplace_back(k.get());
    for (auto& ref : kids) {
        GameObject* k = ref.Get();
        // A callback may have moved the child to another parent; it is then no longer this walk's
        // concern.
        if (k && k->parent() == obj) RefreshTree(k);
    }
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !owner->IsAlive() || owner->life().destroyed) return {};
    if (!owner->gameObject().activeInHierarchy()) {
        log_.Warning("A routine cannot start on the inactive object " + owner->gameObject().name());
        return {};
    }
    return routines_.Start(owner, std::static_pointer_cast<void>(owner->Life()), std::move(routine));
}

// ---- destruction ----

void Engine::Destroy(GameObject* obj, double delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    if (delaySeconds > 0.0) {
        // The object is not marked pending yet, so it can still be destroyed earlier. Asked at 2.0
        // s with a delay of 1.5 s, it goes at the end of the first frame whose time reaches 3.5 s.
        delayed_.push_back({Ref<GameObject>(obj), time_.timeNs() + Time::ToNanoseconds(delaySeconds)});
        return;
    }
    // A second request is ignored, so the object is queued once.
    if (obj->pendingDestroy) return;
    obj->pendingDestroy = true;
    destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || !c->IsAlive() || c->life().destroyed) return;
    destroyComponentQueue_.emplace_back(c);
}

namespace {
void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (auto& k : obj->children()) CollectSubtree(k.get(), out);
}
}  // namespace

// Runs the calls but frees nothing. The whole subtree gets OnDisable before the first OnDestroy,
// parents ahead of their children, and handles skip components that a callback removed.
void Engine::DestroyTree(GameObject* root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* g : all) g->pendingDestroy = true;
    std::vector<Ref<Component>> comps;
    for (GameObject* g : all)
        for (auto& c : g->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) {
            c->SetEnabledStateForEngine(false);
            c->OnDisable();
        }
    }
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || c->life().destroyed) continue;
        // Set before OnDestroy, so a destroy made from inside it does not call it again.
        c->life().destroyed = true;
        routines_.StopAll(c);
        // A component that never had Awake gets no OnDestroy either.
        if (c->life().awoken) c->OnDestroy();
    }
}

// Releases no memory: it takes the subtree out of the registry and makes its Refs read null. The
// memory goes with the owning pointer that DestroyImmediate detaches.
void Engine::FreeObject(GameObject* obj) {
    // Whatever was added during the destroy calls is retired too, without calls.
    for (auto& c : obj->components()) {
        c->life().destroyed = true;
        routines_.StopAll(c.get());
        Unregister(c.get());
        c->MarkDeadForEngine();
    }
    for (auto& k : obj->children()) FreeObject(k.get());
    obj->MarkDeadForEngine();
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    Ref<GameObject> ref(obj);
    DestroyTree(obj);
    if (!ref) return;  // a destroy call already removed it
    FreeObject(obj);
    // Ownership is taken from the parent or the root list. Outside a frame's passes the object is
    // deleted when this function returns.
    std::unique_ptr<GameObject> owned = obj->parent() ? obj->parent()->DetachChild(obj) : TakeRoot(obj);
    if (!owned) return;
    if (dispatchDepth_ > 0) {
        graveyard_.push_back(std::move(owned));  // a call further up the stack may still use it
    }
}

void Engine::DestroyImmediate(Component* c) {
    if (!c || !c->IsAlive() || c->life().destroyed) return;
    if (c->isActiveAndEnabled()) {
        c->SetEnabledStateForEngine(false);
        c->OnDisable();
    }
    c->life().destroyed = true;
    routines_.StopAll(c);
    if (c->life().awoken) c->OnDestroy();
    Unregister(c);
    c->MarkDeadForEngine();
    std::unique_ptr<Component> owned = c->gameObject().DetachComponent(c);
    if (owned && dispatchDepth_ > 0) componentGraveyard_.push_back(std::move(owned));
}

void Engine::RunDeferredDestroys() {
    const int64_t now = time_.timeNs();
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].obj) {
            // The next entry slides into this slot, so the index must not advance.
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else if (delayed_[i].atNs <= now + Time::kToleranceNs) {
            // This only queues the object; the rounds below destroy it in the same frame.
            Destroy(delayed_[i].obj.Get());
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destroy calls may destroy more; bounded so a cycle of re-creation cannot hang the frame.
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
        // Both queues are taken before their calls run, so a Destroy made by a callback adds to a
        // fresh queue. Anything left after 16 rounds waits for the next frame's end.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps) DestroyImmediate(r.Get());
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs) DestroyImmediate(r.Get());
    }
}

void Engine::UnloadSceneObjects() {
    for (ISystem* s : systems_) s->SceneUnloading(*this);
    // Destroying edits the root list, so the doomed are gathered first. Roots created by callbacks
    // meanwhile are not among them.
    std::vector<Ref<GameObject>> doomed;
    for (auto& r : roots_)
        if (r->rootScene != 0) doomed.emplace_back(r.get());
    for (auto& ref : doomed) DestroyImmediate(ref.Get());
}

void Engine::FreeGraveyard() {
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Engine::CompactRegistry() {
    if (!registryDirty_) return;
    std::erase(registry_, nullptr);
    // The stored index must follow the move: when A, null, C becomes A, C, C goes from 2 to 1, and
    // with the old index Unregister would miss its slot.
    for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->life().registryIndex = static_cast<int>(i);
    registryDirty_ = false;
}

}  // namespace smk
