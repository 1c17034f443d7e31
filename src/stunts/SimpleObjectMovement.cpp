/*
 * Moves first and turns second, so each step follows the heading the previous frame left.
 */
#include "stunts/SimpleObjectMovement.h"

namespace smk {

void SimpleObjectMovement::Update() {
    transform().Translate(Vector3::forward * speed);
    transform().Rotate({0.0f, rotationSpeed, 0.0f});
}

}  // namespace smk
