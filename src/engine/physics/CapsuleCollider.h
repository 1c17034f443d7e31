#pragma once
// A capsule: a cylinder with round ends, along the x, y or z axis of the object. The height is the
// full length, ends included; a height below twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace smk {

class CapsuleCollider : public Collider {
public:
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 2.0f;
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

    Shape BuildShape(const Vector3& scale, bool moving) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = kDefaultRadius;
    float height_ = kDefaultHeight;
    Axis direction_ = Axis::Y;
};

}  // namespace smk
