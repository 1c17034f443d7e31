#include "core/IsMenu.h"
