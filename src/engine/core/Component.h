#pragma once
// A behaviour attached to a scene object. The engine calls, in this order over a component's life:
// Awake (when its object is first active), OnEnable (each time it becomes active and enabled),
// Start (once, before its first Update), then every fixed step FixedUpdate, every frame Update and
// LateUpdate, and at the end OnDisable and OnDestroy.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace smk {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    // ---- the engine's calls ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics calls, dispatched after the step that produced them.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // ---- timed routines ----
    // Starting needs an active object; otherwise the routine is dropped with a log line.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // ---- shortcuts to the object ----
    // (G defers the lookup until GameObject is complete.)
    template <class T, class G = GameObject>
    T* GetComponent() const { return static_cast<G*>(gameObject_)->template GetComponent<T>(); }
    template <class T, class G = GameObject>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<G*>(gameObject_)->template GetComponentInChildren<T>(includeInactive);
    }
    template <class T, class G = GameObject>
    T* GetComponentInParent() const { return static_cast<G*>(gameObject_)->template GetComponentInParent<T>(); }
    bool CompareTag(const std::string& tag) const;

    // Lifecycle bookkeeping, owned by the engine.
    struct LifeState {
        bool awoken = false;
        bool started = false;
        bool destroyed = false;
        bool startQueued = false;
        int registryIndex = -1;
    };
    LifeState& life() { return life_; }
    bool hasStarted() const { return life_.started; }
    void SetEnabledStateForEngine(bool on) { enabledState_ = on; }
    void BindForEngine(GameObject* go) { gameObject_ = go; }
    void MarkDeadForEngine() { MarkDead(); }

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool enabledState_ = false;  // OnEnable has been called and OnDisable not yet
    LifeState life_;
};

}  // namespace smk

#include "engine/core/GameObject.h"
