#pragma once
// The six planes of a view (any projection), to skip what lies wholly outside it.
#include <array>

#include "desktop/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"

namespace smk {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProj);
    // True unless the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& box) const;

private:
    std::array<Vector4, 6> planes_;  // xyz normal pointing inwards, w offset
};

}  // namespace smk
