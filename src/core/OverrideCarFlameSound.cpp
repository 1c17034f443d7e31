#include "core/OverrideCarFlameSound.h"
