#pragma once
// Ray casts, sphere casts and sphere overlaps against the Bullet world. Queries choose what they see by their own
// layer mask, tested against each collider's own layer, and never by the collision matrix: the
// broadphase bits only decide which bodies collide, so a ray with a mask sees every layer in it.
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace smk {

class BulletWorld;
class Collider;
struct PhysicsSettings;

class PhysicsQueries {
public:
    PhysicsQueries(BulletWorld& bullet, const PhysicsSettings& settings) : bullet_(bullet), settings_(settings) {}

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                                      QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction triggers) const;
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) const;

    // Whether a query with this mask and trigger choice may report the collider.
    bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const;

private:
    unsigned RayFlags() const;

    BulletWorld& bullet_;
    const PhysicsSettings& settings_;
};

}  // namespace smk
