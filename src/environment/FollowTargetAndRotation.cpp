/*
 * Copies position and rotation in one call from whatever FollowedObject finds, and stays put when
 * that is null.
 */
#include "environment/FollowTargetAndRotation.h"

#include "environment/FollowTarget.h"

namespace smk {

void FollowTargetAndRotation::Update() {
    if (GameObject* t = FollowedObject(engine(), Target))
        transform().SetPositionAndRotation(t->transform().position(), t->transform().rotation());
}

}  // namespace smk
