#pragma once
// A position and rotation without scale, as the physics world places bodies and shapes.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    friend bool operator==(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }
};

}  // namespace smk
