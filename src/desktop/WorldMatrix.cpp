/*
 * Builds the world matrix by recursion up to the root, recomputing the whole chain on each call.
 */
#include "desktop/WorldMatrix.h"

#include "engine/core/GameObject.h"

namespace smk {

Matrix4 WorldMatrixOf(const Transform& t) {
    const Matrix4 local = Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* parent = t.parent();
    return parent ? WorldMatrixOf(*parent) * local : local;
}

}  // namespace smk
