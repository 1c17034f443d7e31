#pragma once
// Clips everything at and below its object to its rect: the viewport of a scroll view. What is
// clipped away is neither drawn nor touchable.
#include "engine/core/Component.h"

namespace smk {

class RectMask : public Component {};

}  // namespace smk
