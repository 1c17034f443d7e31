#pragma once
// Marks ground that collectibles may be scattered on (the town's plazas): a spawner's ray that
// lands on anything else wastes its attempt.
#include "engine/core/Component.h"

namespace smk {

class CollectibleSurfaceType : public Component {
public:
    enum class Type : int { None = 0, All = 1 };
    Type type = Type::None;
};

}  // namespace smk
