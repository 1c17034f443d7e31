/*
 * Stores one local position, rotation and scale, and offers them in local and world terms. Local
 * accessors touch the fields directly, while world ones go through the parent chain, so prefer
 * local ones where either would do. Directions use rotation alone; points also take scale and
 * position into account.
 */
#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values derive from
// the parents. Left-handed, y up, z forward.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    // The angles are derived from the quaternion, so they may differ from the ones set while
    // meaning the same turn, as 370 and 10 degrees do.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e.x, e.y, e.z); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    // The order is free, since each setter depends on the parent and not on the other value.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Unlike TransformPoint, this leaves the vector's length unaffected by scale.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);

private:
    // A reference, so the transform must not outlive its object and cannot be assigned over.
    GameObject& owner_;
    // With these defaults the object coincides with its parent's frame.
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
};

}  // namespace smk
