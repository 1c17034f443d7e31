#pragma once
// Where an object's mesh lands in the world: its local placement chained through its parents.
#include "desktop/Matrix4.h"
#include "engine/core/Transform.h"

namespace smk {

Matrix4 WorldMatrixOf(const Transform& t);

}  // namespace smk
