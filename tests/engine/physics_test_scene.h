/*
 * Builds small worlds for tests and records what happens in them. A Scene owns an engine and holds
 * a reference to that engine's physics world; its helpers create objects inside the engine and
 * hand back plain pointers, which the engine owns. A test places its objects, moves time on with
 * Steps or Seconds, then queries the world or reads bodies. To watch contacts it attaches
 * ContactLog components, which append to a vector owned by the test, so calls from several objects
 * end up in one list in the order they came.
 */
#pragma once
// A small physics scene for the physics tests: an engine stepped one fixed step per frame, a ground,
// and helpers that make bodies and colliders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flat_ground.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace smk::physics_test {

// One frame is exactly one fixed step.
constexpr double kStep = 0.02;
// Must stay the inverse of kStep: 50 × 0.02 s is one second.
constexpr int kStepsPerSecond = 50;
constexpr float kGravity = 9.81f;

using test::FlatQuad;

// A cube of side 1 around the origin (eight corners, twelve triangles).
inline std::shared_ptr<PhysicsMesh> UnitCube() {
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (0.5,
    // -0.5, 0.5).
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. All wind the same way, with (b
    // - a) × (c - a) pointing into the cube; one turned triangle would face the wrong way.
    std::vector<int> t{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return std::make_shared<PhysicsMesh>(std::move(v), std::move(t));
}

// Asks for the world on construction, so it exists before the first collider is added.
struct Scene {
    explicit Scene(uint64_t seed = 1) : engine({seed, false}), world(PhysicsWorld::Of(engine)) {}

    void Steps(int n) { engine.Step(n, kStep); }
    // Adding 0.5 rounds to the nearest step. 0.58 × 50 comes out just under 29 in floating point
    // and would otherwise be cut to 28.
    void Seconds(double s) { Steps(static_cast<int>(s * kStepsPerSecond + 0.5)); }

    // A static box whose top face is at height `top`.
    GameObject* Ground(float top = 0.0f, float half = 50.0f, const std::string& name = "Ground") {
        GameObject* g = engine.CreateObject(name);
        // The box is 1 thick, so its middle lies half a metre below the wanted top.
        g->transform().SetPosition({0.0f, top - 0.5f, 0.0f});
        g->AddComponent<BoxCollider>()->SetSize({2.0f * half, 1.0f, 2.0f * half});
        return g;
    }
    GameObject* MeshGround(float top = 0.0f, float half = 50.0f) {
        GameObject* g = engine.CreateObject("MeshGround");
        // The height is in the mesh's vertices; the object itself stays at the origin.
        g->AddComponent<MeshCollider>()->SetSharedMesh(FlatQuad(half, top));
        return g;
    }
    // Having no Rigidbody is what makes it static. The size is the full edge length, not half of
    // it.
    GameObject* StaticBox(const Vector3& at, const Vector3& size, const std::string& name = "Static") {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    Rigidbody* Box(const Vector3& at, const Vector3& size = Vector3::one, float mass = 1.0f, const std::string& name = "Box") {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    Rigidbody* Ball(const Vector3& at, float radius = 0.5f, float mass = 1.0f, const std::string& name = "Ball") {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<SphereCollider>()->SetRadius(radius);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    // Has to stay above world: members are initialised in the order of declaration, and world is
    // fetched from engine.
    Engine engine;
    // Dangles once a test removes the PhysicsWorld service.
    PhysicsWorld& world;
};

// Writes every contact call it hears into a journal that outlives the engine.
class ContactLog : public Component {
public:
    // Names are copied as text, so an entry can still be read after its objects are destroyed.
    struct Entry {
        std::string call;
        std::string other;
        Vector3 relativeVelocity;
        Vector3 impulse;
        Vector3 firstNormal;
        int contactCount = 0;
        std::string otherMaterial;
    };

    // The journal is held by reference and must outlive this component. Logs that share one are
    // told apart by their tags.
    ContactLog(std::vector<Entry>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    // Optional reactions, run after the call is written down.
    std::function<void(ContactLog&, const Collision&)> onCollisionEnter;
    std::function<void(ContactLog&, Collider&)> onTriggerEnter;

    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override {
        NoteTrigger("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override { NoteTrigger("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { NoteTrigger("TriggerExit", other); }

    // Counts this log's own entries in a shared journal: with tag "A", "TriggerEnter" matches
    // "A.TriggerEnter".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& e : journal_)
            if (e.call == tag_ + "." + call) ++n;
        return n;
    }

private:
    void Note(const char* call, const Collision& c) {
        Entry e;
        e.call = tag_ + "." + call;
        // Without a collider the name is left empty; likewise, missing contacts or a missing
        // material leave their fields at the defaults.
        e.other = c.collider ? c.collider->gameObject().name() : "";
        e.relativeVelocity = c.relativeVelocity;
        e.impulse = c.impulse;
        e.contactCount = c.contactCount();
        if (!c.contacts.empty()) e.firstNormal = c.contacts.front().normal;
        if (c.collider && c.collider->sharedMaterial()) e.otherMaterial = c.collider->sharedMaterial()->name();
        journal_.push_back(e);
    }
    // Trigger calls carry no contact data, so just the call and the other object's name are filled
    // in.
    void NoteTrigger(const char* call, Collider& other) {
        Entry e;
        e.call = tag_ + "." + call;
        e.other = other.gameObject().name();
        journal_.push_back(e);
    }

    std::vector<Entry>& journal_;
    std::string tag_;
};

// Expects the full "tag.call" text, unlike ContactLog::Count, which adds the tag itself.
inline int CountCalls(const std::vector<ContactLog::Entry>& journal, const std::string& call) {
    int n = 0;
    for (const auto& e : journal)
        if (e.call == call) ++n;
    return n;
}

}  // namespace smk::physics_test
