#include "core/OverrideCarTurboSound.h"
