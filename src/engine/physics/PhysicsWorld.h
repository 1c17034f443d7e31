#pragma once
// The physics world of the running scenes: one per engine, made on first use and reached through the
// engine's services (PhysicsWorld::Of(engine)). Every fixed step, after the components' FixedUpdate,
// it pushes moved objects into Bullet, steps once by the fixed step, writes the bodies' poses back to
// their objects and then delivers the step's collision and trigger calls. Objects of an unloaded
// scene leave it as they are destroyed (their contacts end without calls); objects kept across
// loads, the layer names and the matrix stay.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace smk {

class BodyBuilder;
class BulletWorld;
class Collider;
class ContactTracker;
class PhysicsMaterial;
class PhysicsQueries;
class Rigidbody;
class TransformSync;

class PhysicsWorld : public ISystem {
public:
    // Rays asked for "no limit" stop here (metres), far beyond any map.
    static constexpr float kMaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, made and registered on first use.
    static PhysicsWorld& Of(Engine& engine);

    Engine& engine() const { return engine_; }
    const PhysicsSettings& settings() const { return settings_; }
    void SetGravity(const Vector3& gravity);
    void SetSettings(const PhysicsSettings& settings);
    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { layers_.IgnoreLayerCollision(a, b, ignore); }
    // The material of colliders that have none.
    const std::shared_ptr<PhysicsMaterial>& defaultMaterial() const { return defaultMaterial_; }

    // ---- queries (they see the poses of the last step, plus colliders added since) ----
    // The first collider along the ray within maxDistance whose layer is in the mask.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kMaxQueryDistance,
                                      LayerMask mask = PhysicsLayers::kDefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = PhysicsLayers::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (its nearest hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kMaxQueryDistance,
                                       LayerMask mask = PhysicsLayers::kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider that a sphere of `radius` swept from `origin` along the direction meets within
    // maxDistance (its first touch each: `distance` is how far the sphere's centre had moved,
    // `point` and `normal` are on the collider), nearest first. Colliders the sphere already
    // overlaps at its start are not reported.
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance = kMaxQueryDistance,
                                          LayerMask mask = PhysicsLayers::kDefaultRaycastLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, in the order they entered the world.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- stepping ----
    void FixedStep(Engine& engine) override;
    // One step of dt seconds with its calls; the engine does this every fixed step.
    void Simulate(float dt);
    // Takes in moved objects and new colliders now instead of at the next step.
    void SyncTransforms();
    int64_t stepCount() const { return steps_; }
    // A hash of every body's pose, velocities and sleep state, bit for bit, in the order the bodies
    // entered the world: two runs of the same scene with the same inputs give the same hash.
    uint64_t StateHash() const;

    void DebugDraw(IPhysicsDebugDraw& sink, const PhysicsDebugOptions& options = {});

    // ---- for colliders and rigidbodies ----
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    // Something changed that needs the structure rebuilt before the next step or query.
    void MarkDirty() { dirty_ = true; }
    BulletWorld& bullet() { return *bullet_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& rigidbodies() const { return rigidbodies_; }

private:
    void Flush();
    void ApplyMaterials();
    void DetachAll();

    Engine& engine_;
    PhysicsSettings settings_;
    PhysicsLayers layers_;
    std::shared_ptr<PhysicsMaterial> defaultMaterial_;
    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<BodyBuilder> builder_;
    std::unique_ptr<TransformSync> sync_;
    std::unique_ptr<PhysicsQueries> queries_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    uint32_t nextId_ = 1;
    uint32_t matrixRevision_ = 0;
    int64_t steps_ = 0;
    bool dirty_ = false;
};

}  // namespace smk
