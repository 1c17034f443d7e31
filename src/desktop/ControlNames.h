#pragma once
// The names under which the desktop controls write the engine's input record: the engine's one
// list of driving controls, which the vehicle package reads too, so a keyboard, a game controller
// and the headless runner's `input` verb all drive the car the same way.
#include "engine/core/DrivingControlNames.h"

namespace smk::controls {
using namespace smk::driving_controls;
}  // namespace smk::controls
