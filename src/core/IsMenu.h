#pragma once
// Marks a car object as a menu display car: it never takes damage.
#include "engine/core/Component.h"

namespace smk {

class IsMenu : public Component {};

}  // namespace smk
