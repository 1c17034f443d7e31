#pragma once
// A box: car bodies, crates, barriers, trigger volumes.
#include "engine/physics/Collider.h"

namespace smk {

class BoxCollider : public Collider {
public:
    // Centre and full size in the object's local space (scaled with the object).
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    Shape BuildShape(const Vector3& scale, bool moving) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace smk
