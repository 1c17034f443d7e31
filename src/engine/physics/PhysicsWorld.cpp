/*
 * Keeps the registered colliders and rigidbodies matched to their Bullet objects, runs the fixed
 * step and answers queries. Registration mainly sets dirty flags; Flush later finds each
 * collider's owner and has the shapes and bodies built. Simulate brings everything up to date,
 * steps Bullet, writes the poses back, collects the contacts and delivers their events last.
 * Queries flush first and then go to PhysicsQueries.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BodyTags.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformSync.h"

namespace smk {

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engine_(engine),
      settings_(settings),
      defaultMaterial_(std::make_shared<PhysicsMaterial>("Default")),
      bullet_(std::make_unique<BulletWorld>()),
      builder_(std::make_unique<BodyBuilder>(*bullet_, layers_)),
      sync_(std::make_unique<TransformSync>(*bullet_, *builder_)),
      queries_(std::make_unique<PhysicsQueries>(*bullet_, settings_)),
      contacts_(std::make_unique<ContactTracker>()) {
    // The initializer only stored the settings; this call also hands them to Bullet's solver and
    // world.
    SetSettings(settings);
    // Bullet's own combined friction and bounce know nothing of the combine modes, so
    // ApplyMaterials is hooked in to replace them.
    bullet_->SetBeforeSolve([this] { ApplyMaterials(); });
    // The engine ends its services before its list of systems, so the world can always unhook.
    engine_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    DetachAll();
    engine_.RemoveSystem(this);
}

// The first call creates the world and stores it in the engine's services; later calls find it
// there.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = engine.services().Get<PhysicsWorld>()) return *w;
    auto world = std::make_shared<PhysicsWorld>(engine);
    engine.services().Set<PhysicsWorld>(world);
    return *world;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    settings_.gravity = gravity;
    bullet_->world().setGravity(ToBt(gravity));
    // Bullet's setGravity also writes to bodies in its world, so the rigidbodies refresh their own
    // gravity after it, not before.
    for (Rigidbody* rb : rigidbodies_) rb->RefreshGravity();
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    settings_ = settings;
    btContactSolverInfo& info = bullet_->world().getSolverInfo();
    // At least one iteration is kept, so a setting of 0 or less becomes 1.
    info.m_numIterations = std::max(settings_.solverIterations, 1);
    info.m_restitutionVelocityThreshold = settings_.bounceThreshold;
    SetGravity(settings_.gravity);
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
    auto& b = c.binding();
    if (b.world == this) return;
    b.world = this;
    // An id of 0 means none was given yet. The id survives removal, so a collider that comes back
    // keeps its place in the tie order of query results.
    if (b.id == 0) b.id = nextId_++;
    // Nothing is built here. The next Flush finds the owner, so several colliders can be added
    // before any body is rebuilt.
    b.homeDirty = true;
    colliders_.push_back(&c);
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& b = c.binding();
    if (b.world != this) return;
    builder_->Detach(c);
    contacts_->Forget(c);
    b.world = nullptr;
    b.homeDirty = true;
    std::erase(colliders_, &c);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    auto& b = rb.binding();
    if (b.world == this) return;
    b.world = this;
    if (b.id == 0) b.id = nextId_++;
    b.compoundDirty = true;
    b.hasLastPose = false;
    rigidbodies_.push_back(&rb);
    // Colliders below it may now belong to it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->binding().world == this) c->binding().homeDirty = true;
    dirty_ = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    auto& b = rb.binding();
    if (b.world != this) return;
    // Works on a copy of both lists, so the loop stays valid if Detach edits them.
    std::vector<Collider*> carried = b.colliders;
    carried.insert(carried.end(), b.followers.begin(), b.followers.end());
    for (Collider* c : carried) {
        builder_->Detach(*c);
        contacts_->Forget(*c);
        // The colliders stay registered. The next Flush gives them to a rigidbody further up, or
        // leaves them without an owner if there is none.
        c->binding().homeDirty = true;
    }
    b.children.clear();
    builder_->RemoveBody(rb);
    // OwnerOf accepts only rigidbodies bound to this world, so clearing this keeps the next Flush
    // from choosing the removed one again.
    b.world = nullptr;
    std::erase(rigidbodies_, &rb);
    dirty_ = true;
}

void PhysicsWorld::DetachAll() {
    while (!colliders_.empty()) RemoveCollider(*colliders_.back());
    while (!rigidbodies_.empty()) RemoveRigidbody(*rigidbodies_.back());
}

namespace {
// The nearest enabled rigidbody at or above the collider's object.
Rigidbody* OwnerOf(const Collider& c, const PhysicsWorld& world) {
    // Starts at the collider's own object and goes up, so with nested rigidbodies the inner one
    // gets the collider.
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        for (auto& comp : g->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->IsAlive() && rb->binding().world == &world) return rb;
        }
    }
    return nullptr;
}

// Whether the collider already sits where it belongs (so its contacts go on undisturbed).
bool IsHomed(const Collider& c, const Rigidbody* owner) {
    const auto& b = c.binding();
    if (b.owner != owner) return false;
    // A solid collider with an owner lives in that owner's list, while a trigger or an ownerless
    // collider has a Bullet object of its own. The test for being in place differs accordingly.
    if (owner && !c.isTrigger()) {
        const auto& list = owner->binding().colliders;
        return std::find(list.begin(), list.end(), &c) != list.end();
    }
    return b.object != nullptr;
}

// The standard 64-bit FNV start value and prime.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void HashBytes(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // XOR comes before the multiplication, as in FNV-1a; swapping the two lines would change
        // every hash.
        h ^= p[i];
        h *= kFnvPrime;
    }
}

void HashVector(uint64_t& h, const btVector3& v) {
    // btVector3 has a fourth component that is no part of the state, so only x, y and z are copied
    // out and hashed.
    const float xyz[] = {v.x(), v.y(), v.z()};
    HashBytes(h, xyz, sizeof(xyz));
}
}  // namespace

// Settles pending registrations and shape changes in two passes, colliders first and rigidbodies
// second, because the first pass marks the compounds that the second rebuilds.
void PhysicsWorld::Flush() {
    // This stands before the dirty_ test because a change of the collision matrix does not set
    // dirty_.
    if (layers_.matrixRevision() != matrixRevision_) {
        matrixRevision_ = layers_.matrixRevision();
        // A layer that matches nothing makes the next push refresh every filter.
        for (Rigidbody* rb : rigidbodies_) rb->binding().layer = -1;
        for (Collider* c : colliders_) c->binding().layer = -1;
    }
    if (!dirty_) return;
    // Cleared before the work, so a change flagged during the passes is kept for the next Flush.
    dirty_ = false;
    for (Collider* c : colliders_) {
        auto& b = c->binding();
        if (b.homeDirty) {
            Rigidbody* owner = OwnerOf(*c, *this);
            if (IsHomed(*c, owner)) {
                b.homeDirty = false;
            } else {
                // The contacts belong to the place the collider is leaving, so they are dropped
                // before it moves.
                contacts_->Forget(*c);
                builder_->Rehome(*c, owner);
            }
        }
        if (!b.shapeDirty) continue;
        // A solid collider's shape is part of its owner's compound, so the owner is only marked.
        // Three changed colliders on one car then cost one rebuild.
        if (b.owner && !c->isTrigger()) {
            b.owner->binding().compoundDirty = true;
        } else {
            builder_->BuildStandalone(*c);
        }
    }
    for (Rigidbody* rb : rigidbodies_) {
        if (rb->binding().compoundDirty) builder_->RebuildCompound(*rb);
        // Comes after the rebuild, so a new body enters the world with its compound already made.
        if (!rb->binding().inWorld) builder_->AddBody(*rb);
    }
}

// The first Flush builds what is pending, so Push works on current bodies. When Push reports a
// change that needs building, a second Flush does it before anything else runs.
void PhysicsWorld::SyncTransforms() {
    Flush();
    if (sync_->Push(rigidbodies_, colliders_)) {
        dirty_ = true;
        Flush();
    }
}

// ---- stepping ----

void PhysicsWorld::FixedStep(Engine& engine) { Simulate(engine.time().fixedDeltaTime()); }

// The order matters: poses go in before the step and come out after it, and events go last, so
// game code called from them sees the new transforms. A dt of zero or less does nothing, not even
// a sync.
void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0.0f) return;
    SyncTransforms();
    sync_->PrepareStep(rigidbodies_, dt);
    bullet_->Step(dt);
    // Counted before Collect, so contacts are recorded under the step that produced them.
    ++steps_;
    sync_->WriteBack(rigidbodies_);
    contacts_->Collect(bullet_->dispatcher(), steps_);
    // Calls may create and destroy colliders, which changes the tracker: deliver a copy.
    std::vector<ContactEvent> events = std::move(contacts_->events());
    // A moved-from vector has unspecified contents, so it is cleared explicitly before the next
    // step fills it.
    contacts_->events().clear();
    ContactDispatcher::Dispatch(events);
}

// Writes the combined friction and bounce of both materials into every contact point. It works
// from the current materials each time it runs, so a changed material also reaches contacts that
// already exist.
void PhysicsWorld::ApplyMaterials() {
    btCollisionDispatcher& d = bullet_->dispatcher();
    const int count = d.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        // An empty manifold has no point 0 to read the collider indices from.
        if (m->getNumContacts() == 0) continue;
        // The indices of the first point pick the two colliders for the whole manifold.
        const btManifoldPoint& first = m->getContactPoint(0);
        const Collider* a = BodyTags::ColliderOf(m->getBody0(), first.m_index0);
        const Collider* b = BodyTags::ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b) continue;
        // A collider without a material takes the values of defaultMaterial_.
        const PhysicsMaterial& ma = a->sharedMaterial() ? *a->sharedMaterial() : *defaultMaterial_;
        const PhysicsMaterial& mb = b->sharedMaterial() ? *b->sharedMaterial() : *defaultMaterial_;
        // Friction and bounce are merged separately, each by its own modes. Frictions of 0.6 with
        // Average and 0.2 with Minimum give 0.2, because Minimum outranks Average.
        const float friction = PhysicsMaterial::Combine(ma.dynamicFriction(), ma.frictionCombine(), mb.dynamicFriction(),
                                                        mb.frictionCombine());
        const float bounce =
            PhysicsMaterial::Combine(ma.bounciness(), ma.bounceCombine(), mb.bounciness(), mb.bounceCombine());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            p.m_combinedFriction = friction;
            p.m_combinedRestitution = bounce;
        }
    }
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggerInteraction triggers) {
    // Lets the ray see colliders added since the last step. Flush does not call Push, so
    // SyncTransforms remains the way to push moved transforms to Bullet.
    Flush();
    return queries_->Raycast(origin, direction, maxDistance, mask, triggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    std::optional<RaycastHit> h = Raycast(origin, direction, maxDistance, mask, triggers);
    // On a miss, hit keeps whatever the caller had in it.
    if (!h) return false;
    hit = std::move(*h);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    Flush();
    return queries_->RaycastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Flush();
    return queries_->SphereCastAll(origin, radius, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    Flush();
    return queries_->OverlapSphere(center, radius, mask, triggers);
}

// ---- inspection ----

uint64_t PhysicsWorld::StateHash() const {
    // Hashes exact bits in list order, so two runs match only if their rigidbodies were registered
    // in the same order and hold identical values. Even 0 and -0 differ.
    uint64_t h = kFnvOffset;
    for (const Rigidbody* rb : rigidbodies_) {
        const btRigidBody& body = rb->body();
        const btTransform& t = body.getWorldTransform();
        HashVector(h, t.getOrigin());
        for (int r = 0; r < 3; ++r) HashVector(h, t.getBasis()[r]);
        HashVector(h, body.getLinearVelocity());
        HashVector(h, body.getAngularVelocity());
        // Whether a body sleeps affects how it moves next, so two worlds with equal poses but
        // different sleep states must not match.
        const int state = body.getActivationState();
        HashBytes(h, &state, sizeof(state));
    }
    return h;
}

void PhysicsWorld::DebugDraw(IPhysicsDebugDraw& sink, const PhysicsDebugOptions& options) {
    // Flushed first so the drawing shows pending colliders and bodies too.
    Flush();
    DrawPhysicsWorld(*bullet_, sink, options);
}

}  // namespace smk
