/*
 * Hands its object to the engine for removal; a negative delay counts as zero.
 */
#include "stunts/DestroyAfterSeconds.h"

#include "engine/core/Engine.h"

namespace smk {

void DestroyAfterSeconds::DestroyObject(float t) { engine().Destroy(&gameObject(), t > 0.0f ? t : 0.0); }

}  // namespace smk
