#pragma once
// Turns Bullet's contact manifolds after a step into the step's calls: which collider pairs began,
// went on or stopped touching (or overlapping, for triggers). One event per collider pair per step,
// however many manifolds and points the pair has. Pairs whose bodies both sleep go on without
// stay calls, so a map full of resting props costs nothing per step.
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace smk {

class Collider;

struct ContactEvent {
    enum class Kind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Point {
        Vector3 point;
        Vector3 normal;  // from b toward a
        float separation = 0.0f;
    };
    Kind kind = Kind::CollisionEnter;
    // a has the lower collider id of the pair.
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<Point> points;
    Vector3 impulseOnA;
    // Velocity of b minus velocity of a at the first point, from before the step.
    Vector3 relativeVelocity;
};

class ContactTracker {
public:
    // Solid contacts closer than this (metres) count as touching even before the solver pushes.
    static constexpr float kContactOffset = 0.01f;

    // Reads the manifolds of the step just taken (step numbers must rise by one per call).
    void Collect(btCollisionDispatcher& dispatcher, int64_t step);
    std::vector<ContactEvent>& events() { return events_; }
    // Drops the pairs of a collider that left the world or changed its kind: they end without a call.
    void Forget(const Collider& c);

private:
    struct PairKey {
        uint32_t lo = 0;
        uint32_t hi = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        int64_t lastSeen = 0;
    };
    struct Sample {
        PairKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        // Both sides asleep: the pair goes on, without calls.
        bool asleep = false;
        std::vector<ContactEvent::Point> points;
        Vector3 impulseOnA;
    };

    void SampleManifold(const btPersistentManifold& m);
    void MergeSamples();
    void EmitEvents(int64_t step);

    std::map<PairKey, PairState> pairs_;
    std::vector<Sample> samples_;
    std::vector<ContactEvent> events_;
};

}  // namespace smk
