#pragma once
// Bound to a scene event: destroys its object after the given seconds.
#include "engine/core/Component.h"

namespace smk {

class DestroyAfterSeconds : public Component {
public:
    void DestroyObject(float t);
};

}  // namespace smk
