/*
 * Works out world values on demand by recursing up the parent chain. Nothing is cached, so moving
 * a parent shows at the next read of its children, and a read costs more the deeper the object
 * sits. The world setters convert into the parent's space and store only local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace smk {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated,
    // unevenly scaled parent.
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = parent();
    localRotation_ = p ? Quaternion::Inverse(p->rotation()) * world : world;
}

// Scale, then rotation, then offset: with scale 2, no rotation and position (5, 0, 0), local (1,
// 0, 0) becomes (7, 0, 0) in the parent.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 scaled = Vector3::Scale(localScale_, local);
    Vector3 inParent = localPosition_ + localRotation_ * scaled;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.f ? v / s : 0.f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        SetRotation(q * rotation());
    } else {
        localRotation_ = localRotation_ * q;
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (dir.SqrMagnitude() <= 0.f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace smk
