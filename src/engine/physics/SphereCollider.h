#pragma once
// A sphere: balls, pickups, round trigger zones. Under uneven scale it takes the largest axis.
#include "engine/physics/Collider.h"

namespace smk {

class SphereCollider : public Collider {
public:
    static constexpr float kDefaultRadius = 0.5f;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    Shape BuildShape(const Vector3& scale, bool moving) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = kDefaultRadius;
};

}  // namespace smk
